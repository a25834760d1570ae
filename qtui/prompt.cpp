#include "qtui/prompt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace kovl {
namespace {

class WidgetPrompt final : public Prompt {
  public:
    void ShowMessage(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, QString(), text);
    }
    void ShowTitledMessage(QWidget* parent, const QString& title, const QString& text,
                           Icon icon) override {
        switch (icon) {
        case Icon::Information:
            QMessageBox::information(parent, title, text);
            break;
        case Icon::Warning:
            QMessageBox::warning(parent, title, text);
            break;
        case Icon::Error:
            QMessageBox::critical(parent, title, text);
            break;
        }
    }
    bool Confirm(QWidget* parent, const QString& text) override {
        return QMessageBox::question(parent, QString(), text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    bool ConfirmWithCaption(QWidget* parent, const QString& caption, const QString& text) override {
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    std::optional<QString> AskText(QWidget* parent, const QString& caption, const QString& label,
                                   const QString& initial) override {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, caption, label, QLineEdit::Normal, initial, &ok);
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
        const QString path = QFileDialog::getOpenFileName(parent, title, folder, filter);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }
    std::optional<QString> AskFolder(QWidget* parent, const QString& title,
                                     const QString& folder) override {
        const QString path = QFileDialog::getExistingDirectory(parent, title, folder);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }
    std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& folder,
                                       const QString& proposedName, const QString& filter,
                                       const QString& defaultSuffix) override {
        QFileDialog dialog(parent, title, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.selectFile(proposedName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }
    bool AskPrinter(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

Prompt* g_prompt = nullptr;

} // namespace

Prompt& CurrentPrompt() {
    static WidgetPrompt widgets;
    return g_prompt ? *g_prompt : widgets;
}

void SetPrompt(Prompt* prompt) {
    g_prompt = prompt;
}

} // namespace kovl
