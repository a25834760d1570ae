#pragma once
// Every message, confirmation, input and file dialog of the workstation goes through this
// interface, so tests answer them instead of a person and no box can block a test run.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
class QPrinter;

namespace kovl {

class Prompt {
  public:
    virtual ~Prompt() = default;

    // An information box with one OK button, titled by MessageBoxTitle (failures go through
    // ShowFailure).
    virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
    // The same with a title and an icon of its kind; a prompt without titles shows the text.
    enum class Icon { Information, Warning, Error };
    virtual void ShowTitledMessage(QWidget* parent, const QString& title, const QString& text,
                                   Icon icon) {
        (void)title;
        (void)icon;
        ShowMessage(parent, text);
    }
    // Yes / No; true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // The same in a box with its own title.
    virtual bool ConfirmWithCaption(QWidget* parent, const QString& caption, const QString& text) {
        (void)caption;
        return Confirm(parent, text);
    }
    // Single-line input; nullopt when cancelled.
    virtual std::optional<QString> AskText(QWidget* parent, const QString& caption,
                                           const QString& label, const QString& initial) = 0;
    // Like AskText, but what is typed is not shown (an access code); nullopt when cancelled.
    virtual std::optional<QString> AskSecret(QWidget* parent, const QString& caption,
                                             const QString& label) {
        return AskText(parent, caption, label, QString());
    }
    // filter in Qt form, e.g. "Файл данных (*.bbu)"; nullopt when cancelled.
    virtual std::optional<QString> AskOpenFile(QWidget* parent, const QString& title,
                                               const QString& folder, const QString& filter) = 0;
    // A folder; nullopt when cancelled.
    virtual std::optional<QString> AskFolder(QWidget* parent, const QString& title,
                                             const QString& folder) {
        (void)parent;
        (void)title;
        (void)folder;
        return std::nullopt;
    }
    // Asks before overwriting; a name typed without extension gets `defaultSuffix`.
    virtual std::optional<QString> AskSaveFile(QWidget* parent, const QString& title,
                                               const QString& folder, const QString& proposedName,
                                               const QString& filter,
                                               const QString& defaultSuffix) = 0;
    // The print dialog; true when confirmed.
    virtual bool AskPrinter(QWidget* parent, QPrinter& printer) = 0;
};

// The size Qt's own file dialogs open at (at most nine tenths of the screen), and the column of
// their list whose width is set to hold a whole date.
inline constexpr int kFileDialogWidth = 960;
inline constexpr int kFileDialogHeight = 540;
inline constexpr int kFileDialogDateColumn = 3;

// The prompt in use: the real dialogs unless a test installed its own.
Prompt& CurrentPrompt();
// Installs `prompt` (not owned); nullptr restores the real dialogs.
void SetPrompt(Prompt* prompt);

// The title of a box shown over `parent`: the name of the window it belongs to, or the
// program's name when it has none. Never the message itself.
QString MessageBoxTitle(const QWidget* parent);
// Something failed or was refused: a box with that title and the warning icon.
void ShowFailure(QWidget* parent, const QString& text);

} // namespace kovl
