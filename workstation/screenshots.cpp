#include "workstation/screenshots.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "analysis/resource.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"
#include "reports/document_runner.h"
#include "workstation/dialogs/fleet_dialog.h"
#include "workstation/dialogs/operation_viewer.h"
#include "workstation/main_window.h"
#include "workstation/pages/operational_page.h"

namespace kovl {
namespace {

// Pending layouts, paints and the chart items Qt Charts deletes later (the pictures are taken
// inside a timer of the main loop, where those would otherwise wait).
void Settle() {
    // Handling one batch of events can post another, such as a repaint after a deletion, so the
    // pass is repeated. The fixed count keeps a widget that updates itself constantly from holding
    // it here forever.
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void Save(QWidget& widget, const QDir& folder, const QString& name) {
    Settle();
    widget.grab().save(folder.filePath(name + QStringLiteral(".png")), "PNG");
}

// Every visible page, and every visible sub-page of a page that has them.
void SavePages(MainWindow& window, const QDir& folder) {
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    if (!pages)
        return;
    static const char* const kNames[] = {"main",  "statistics", "operational", "service",
                                         "modes", "extra",      "simulator"};
    for (int page = 0; page < pages->count() && page < int(std::size(kNames)); ++page) {
        // Pages of the service mode are shown for the picture and hidden again.
        const bool hidden = !pages->isTabVisible(page);
        pages->setTabVisible(page, true);
        pages->setCurrentIndex(page);
        const QString name = QString::fromLatin1(kNames[page]);
        QWidget* shown = pages->widget(page);
        auto* inner = qobject_cast<QTabWidget*>(shown);
        if (!inner)
            inner = shown->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!inner || page == 0) {
            Save(window, folder, name);
        } else {
            for (int sub = 0; sub < inner->count(); ++sub) {
                if (!inner->isTabVisible(sub))
                    continue;
                inner->setCurrentIndex(sub);
                Save(window, folder, QStringLiteral("%1-%2").arg(name).arg(sub + 1));
            }
            inner->setCurrentIndex(0);
        }
        pages->setTabVisible(page, !hidden);
    }
    pages->setCurrentIndex(0);
}

// "Данные за период" over every date the recorder can hold.
void SavePeriod(MainWindow& window, const QDir& folder) {
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* operational = window.findChild<OperationalPage*>();
    auto* from = window.findChild<QLineEdit*>(QStringLiteral("sDateEdit1"));
    auto* to = window.findChild<QLineEdit*>(QStringLiteral("sDateEdit2"));
    auto* show = window.findChild<QPushButton*>(QStringLiteral("sBitBtn9"));
    if (!pages || !operational || !from || !to || !show)
        return;
    pages->setCurrentIndex(pages->indexOf(operational));
    operational->SubPages()->setCurrentIndex(operational->SubPages()->count() - 1);
    from->setText(QStringLiteral("01.01.2000"));
    to->setText(QStringLiteral("31.12.2099"));
    show->click();
    Save(window, folder, QStringLiteral("period"));
    operational->SubPages()->setCurrentIndex(0);
}

void SaveViewer(MainWindow& window, const QDir& folder) {
    auto* operational = window.findChild<OperationalPage*>();
    if (!operational || window.results().lvLast.empty())
        return;
    operational->SetViewerRunner([&folder](OperationViewer& viewer) {
        viewer.resize(1100, 700);
        Save(viewer, folder, QStringLiteral("viewer-cycle"));
        const struct {
            const char* item;
            const char* name;
        } pages[] = {{"20 секунд", "viewer-20s"}, {"1 минута", "viewer-1min"}};
        for (const auto& page : pages)
            for (QRadioButton* radio : viewer.findChildren<QRadioButton*>())
                if (radio->text() == QString::fromUtf8(page.item)) {
                    radio->click();
                    Save(viewer, folder, QString::fromLatin1(page.name));
                }
    });
    const OperationalRow& newest = window.results().lvLast.front();
    operational->OpenViewerFor(newest.caption, newest.hasOperation);
    operational->SetViewerRunner({});
}

// Uses show and not exec, which would wait in its own loop for someone to close the dialog.
void SaveDialog(QDialog& dialog, const QDir& folder, const QString& name) {
    dialog.show();
    Save(dialog, folder, name);
    dialog.hide();
}

// The window's own dialogs and the Qt dialogs the prompts use.
void SaveDialogs(MainWindow& window, const QDir& folder) {
    for (const char* name : {"TfIdent", "TfYstanovcshik", "TfDatchiki"})
        if (auto* dialog = window.findChild<QDialog*>(QString::fromLatin1(name)))
            SaveDialog(*dialog, folder, QString::fromLatin1(name));
    QFileDialog files(&window, QStringLiteral("Выбор файла данных регистратора параметров"),
                      QDir::tempPath(), QStringLiteral("Файл данных (*.bbu)"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.resize(800, 500);
    SaveDialog(files, folder, QStringLiteral("dialog-open"));
    QMessageBox question(QMessageBox::Question, MessageBoxTitle(&window),
                         QStringLiteral("Записать данные?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &window);
    SaveDialog(question, folder, QStringLiteral("dialog-question"));
    QPrinter printer;
    QPrintDialog print(&printer, &window);
    SaveDialog(print, folder, QStringLiteral("dialog-print"));
}

// The fleet summary of the folder the recording was opened from, and the resource document of
// the reading (its bytes, for a browser to show).
void SaveFleetAndResource(MainWindow& window, const QDir& folder) {
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return;
    FleetDialog fleet(SystemLocaleFormat(), &window);
    QEventLoop loop;
    QObject::connect(&fleet, &FleetDialog::finished, &loop, &QEventLoop::quit);
    fleet.Start(QFileInfo(arguments.last()).absolutePath());
    fleet.show();
    if (fleet.running())
        loop.exec();
    Save(fleet, folder, QStringLiteral("fleet"));
    fleet.hide();

    const ResourceAssessment resource = AssessImageResource(window.image()); // not combined
    ReportContext ctx{window.results(), window.image(),       window.Specialist(),
                      "KOVL",           SystemLocaleFormat(), nullptr};
    ctx.resource = &resource;
    const Document document = BuildDocument(ReportKind::Resource, ctx, 0);
    (void)WriteDocument(ToPath(folder.filePath(QStringLiteral("resource.html"))), document.title,
                        document.lines);
}

} // namespace

void ScheduleScreenshots(MainWindow& window) {
    const QString target = qEnvironmentVariable("KOVL_SCREENSHOT_DIR");
    if (target.isEmpty())
        return;
    const auto take = [&window, target] {
        // Time for the first layout and paint of the loaded reading.
        QTimer::singleShot(500, &window, [&window, target] {
            const QDir folder(target);
            QDir().mkpath(target);
            SavePages(window, folder);
            SavePeriod(window, folder);
            SaveViewer(window, folder);
            SaveDialogs(window, folder);
            SaveFleetAndResource(window, folder);
            QApplication::quit();
        });
    };
    if (window.StartUpFinished())
        take();
    else
        QObject::connect(&window, &MainWindow::startUpFinished, &window, take,
                         Qt::SingleShotConnection);
}

} // namespace kovl
