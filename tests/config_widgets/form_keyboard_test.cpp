// Keyboard and screen readers on every editor form of both programs: Tab visits the fields in
// layout order, every field is named by a caption tied to it or an accessible name, and the
// apply button is reached by Tab and pressed by Space.
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

#include "config/widgets/global_settings_form.h"
#include "config/widgets/io_ports_form.h"
#include "config/widgets/mode_editor_form.h"
#include "config/widgets/port_settings_form.h"
#include "tests/config_widgets/form_fixture.h"
#include "tests/qtui/support/form_keyboard.h"

using namespace kovl;

namespace {

struct Built {
    std::unique_ptr<QWidget> form;
    QPushButton* apply = nullptr;
    QPushButton* added = nullptr; // an owner's button
    QSignalSpy* requests = nullptr;
};

// Each form, filled from a page, with a button of an owner's and a spy on its apply request.
Built Build(const QString& which, EditorProgram program) {
    Built built;
    const test::Page options = test::OptionsPage();
    if (which == QLatin1String("modes")) {
        auto form = std::make_unique<ModeEditorForm>(program, LocaleFormat{});
        form->ShowMode(1, test::PageWith(test::HookRecord()));
        built.apply = form->applyButton();
        built.added = form->AddButton("bbOwner", QStringLiteral("Записать"));
        built.requests = new QSignalSpy(form.get(), &ModeEditorForm::applyRequested);
        built.form = std::move(form);
    } else if (which == QLatin1String("io")) {
        auto form = std::make_unique<IoPortsForm>(program);
        form->Show(options);
        built.apply = form->applyButton();
        built.added = form->AddButton("bbOwner", QStringLiteral("Записать"));
        built.requests = new QSignalSpy(form.get(), &IoPortsForm::applyRequested);
        built.form = std::move(form);
    } else if (which == QLatin1String("global")) {
        auto form = std::make_unique<GlobalSettingsForm>(program, LocaleFormat{});
        form->Show(options);
        built.apply = form->applyButton();
        built.added = form->AddButton("bbOwner", QStringLiteral("Записать"));
        built.requests = new QSignalSpy(form.get(), &GlobalSettingsForm::applyRequested);
        built.form = std::move(form);
    } else {
        auto form = std::make_unique<PortSettingsForm>(program);
        form->Show(options);
        built.apply = form->applyButton();
        built.added = form->AddButton("bbOwner", QStringLiteral("Записать"));
        built.requests = new QSignalSpy(form.get(), &PortSettingsForm::applyRequested);
        built.form = std::move(form);
    }
    built.requests->setParent(built.form.get());
    return built;
}

} // namespace

class FormKeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void everyForm_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("program");
        for (const char* which : {"modes", "io", "global", "ports"})
            for (const EditorProgram program :
                 {EditorProgram::Workstation, EditorProgram::ServiceTool})
                QTest::addRow("%s, %s", which,
                              program == EditorProgram::Workstation ? "workstation"
                                                                    : "service tool")
                    << QString::fromLatin1(which) << static_cast<int>(program);
    }

    void everyForm() {
        QFETCH(QString, which);
        QFETCH(int, program);
        Built built = Build(which, static_cast<EditorProgram>(program));
        QWidget* form = built.form.get();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));

        // The focus chain holds the laid-out fields in layout order.
        const std::vector<QWidget*> laidOut = test::InLayoutOrder(form);
        QVERIFY(laidOut.size() > 5);
        const std::vector<int> positions = test::FocusChainPositions(form, laidOut);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            QVERIFY2(positions[i] >= 0, qPrintable(laidOut[i]->objectName()));
            if (i > 0)
                QVERIFY2(positions[i] > positions[i - 1], qPrintable(laidOut[i]->objectName()));
        }

        // Each field has a name a screen reader can say.
        const QStringList unnamed = test::UnnamedFields(form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1String(", "))));

        // Pressing Tab goes forward through the layout and reaches "Применить".
        const std::vector<QWidget*> visited = test::TabWalk(form);
        QVERIFY(visited.size() > 5);
        int last = -1;
        for (QWidget* widget : visited) {
            const auto found = std::find(laidOut.begin(), laidOut.end(), widget);
            QVERIFY2(found != laidOut.end(), qPrintable(widget->objectName()));
            const int index = static_cast<int>(found - laidOut.begin());
            QVERIFY2(index > last, qPrintable(widget->objectName()));
            last = index;
        }
        const auto apply = std::find(visited.begin(), visited.end(), built.apply);
        QVERIFY(apply != visited.end());
        // The owner's button comes after the form's own.
        QVERIFY(std::find(apply, visited.end(), built.added) != visited.end());
        built.apply->setFocus(Qt::TabFocusReason);
        QTest::keyClick(built.apply, Qt::Key_Space);
        QCOMPARE(built.requests->size(), 1);
    }
};

QTEST_MAIN(FormKeyboardTest)
#include "form_keyboard_test.moc"
