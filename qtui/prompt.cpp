/*
 * Puts the program's questions and messages on screen as modal Qt dialogs, behind a replaceable
 * prompt. Callers reach it through CurrentPrompt, which gives the installed prompt or, without
 * one, a shared widget-based one. The file and folder questions differ only in how they set up a
 * QFileDialog; one helper then sizes it, runs it and turns cancelling into nullopt. Boxes without
 * a usable title take the one MessageBoxTitle finds.
 */
#include "qtui/prompt.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTreeView>

namespace kovl {
namespace {

// Qt's own file dialog opens too small for the documents' proposed names, and its date column
// cuts the dates ("02.01.2...7 19:19"); a desktop's native dialog keeps its own looks.
void FitFileDialog(QFileDialog& dialog) {
    // The preferred size is cut per dimension to nine tenths of the usable screen: with 800 by 600
    // available, 960 by 540 becomes 720 by 540.
    QSize size(kFileDialogWidth, kFileDialogHeight);
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(size);
    // The list is found by the object name Qt gives it inside its own dialog. Where there is no
    // such child, the column widths stay as they are.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // The sample date has two digits in day, month, hour and minute, so the measured width
        // suits long dates in the user's locale.
        const QString date =
            QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
        list->header()->resizeSection(kFileDialogDateColumn,
                                      list->fontMetrics().horizontalAdvance(date) + 24);
    }
}

std::optional<QString> RunFileDialog(QFileDialog& dialog) {
    FitFileDialog(dialog);
    // An accepted dialog with nothing selected counts as cancelled, which also keeps first() below
    // from reading an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// Holds no state, so one instance serves all callers. It overrides the methods that have defaults
// in Prompt too, since those defaults drop titles, show typed secrets or refuse to pick a folder.
class WidgetPrompt final : public Prompt {
  public:
    void ShowMessage(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, MessageBoxTitle(parent), text);
    }
    void ShowTitledMessage(QWidget* parent, const QString& title, const QString& text,
                           Icon icon) override {
        const QString shown = title.trimmed().isEmpty() ? MessageBoxTitle(parent) : title;
        // There is no default branch: an icon added to the enum shows no box until it gets a case
        // here.
        switch (icon) {
        case Icon::Information:
            QMessageBox::information(parent, shown, text);
            break;
        case Icon::Warning:
            QMessageBox::warning(parent, shown, text);
            break;
        case Icon::Error:
            QMessageBox::critical(parent, shown, text);
            break;
        }
    }
    bool ConfirmWithCaption(QWidget* parent, const QString& caption, const QString& text) override {
        const QString shown = caption.trimmed().isEmpty() ? MessageBoxTitle(parent) : caption;
        // Only an explicit Yes gives true; Esc or closing the box counts as No.
        return QMessageBox::question(parent, shown, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    bool Confirm(QWidget* parent, const QString& text) override {
        return QMessageBox::question(parent, MessageBoxTitle(parent), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& label,
                                   const QString& initial) override {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, caption, label, QLineEdit::Normal, initial, &ok);
        // The flag, not the text, tells cancelling apart: OK on an empty line returns an empty
        // string, while Cancel returns nullopt.
        return ok ? std::optional<QString>(text) : std::nullopt;
    }
    std::optional<QString> AskSecret(QWidget* parent, const QString& caption,
                                     const QString& label) override {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, caption, label, QLineEdit::Password, QString(), &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    }
    std::optional<QString> AskOpenFile(QWidget* parent, const QString& title, const QString& folder,
                                       const QString& filter) override {
        QFileDialog dialog(parent, title, folder, filter);
        // Limits the choice to one file that already exists, so the single path returned is the
        // whole selection.
        dialog.setFileMode(QFileDialog::ExistingFile);
        return RunFileDialog(dialog);
    }
    std::optional<QString> AskFolder(QWidget* parent, const QString& title,
                                     const QString& folder) override {
        QFileDialog dialog(parent, title, folder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return RunFileDialog(dialog);
    }
    std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                       const QString& proposedName, const QString& filter,
                                       const QString& defaultSuffix) override {
        QFileDialog dialog(parent, title, folder, filter);
        // Save mode accepts names that do not exist yet and makes QFileDialog itself ask before
        // overwriting. With the suffix "csv", a typed "report" comes back as "report.csv".
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.selectFile(proposedName);
        return RunFileDialog(dialog);
    }
    bool AskPrinter(QWidget* parent, QPrinter& printer) override {
        // The dialog writes the chosen settings straight into the caller's printer, so after true
        // it is ready to print with.
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

// Not owned: whoever installs a prompt must keep it alive until SetPrompt replaces it or resets it
// to nullptr.
Prompt* g_prompt = nullptr;

} // namespace

// The widget prompt is built on the first call and lives until the program exits. Fetch the prompt
// anew for each question, because a kept reference does not follow a later SetPrompt.
Prompt& CurrentPrompt() {
    static WidgetPrompt widgets;
    return g_prompt ? *g_prompt : widgets;
}

void SetPrompt(Prompt* prompt) {
    g_prompt = prompt;
}

QString MessageBoxTitle(const QWidget* parent) {
    // A box without a title of its own would be named by the window system, some of which
    // repeat the message there.
    const QString window = parent ? parent->window()->windowTitle().trimmed() : QString();
    // The top-level window's title wins, even when `parent` is a widget deep inside it; a blank
    // title falls through to the program's display name, then to its application name.
    if (!window.isEmpty())
        return window;
    const QString program = QGuiApplication::applicationDisplayName();
    return program.isEmpty() ? QCoreApplication::applicationName() : program;
}

// Goes through the current prompt rather than straight to QMessageBox, so an installed prompt
// receives failures as well.
void ShowFailure(QWidget* parent, const QString& text) {
    CurrentPrompt().ShowTitledMessage(parent, MessageBoxTitle(parent), text, Prompt::Icon::Warning);
}

} // namespace kovl
