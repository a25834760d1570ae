#pragma once
// Who installed the recorder on the crane: the four passport texts about the adjuster,
// asked together with a new installation date so the date never comes without them.

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;

namespace kovl {

class InstallerDialog : public QDialog {
    Q_OBJECT
  public:
    explicit InstallerDialog(QWidget* parent = nullptr);

    // Name, place of work, certificate, certificate validity.
    void SetTexts(const std::array<QString, 4>& texts);
    std::array<QString, 4> Texts() const;

    // The clearing button belongs to the access level that may erase a recorder.
    void SetEraseVisible(bool visible);

    bool closePermitted() const { return closePermitted_; }

    void reject() override;

    QLineEdit* eFIO_Naladchika = nullptr;
    QLineEdit* eMestoRaboty = nullptr;
    QLineEdit* eNomer_Ydostovereniya = nullptr;
    QLineEdit* eSrokDeistviya = nullptr;
    QPushButton* sBitBtn1 = nullptr;      // "Принять"
    QPushButton* sBitBtn2 = nullptr;      // "Отмена"
    QPushButton* bDelYstanovka = nullptr; // "Очистить дату установки"

  signals:
    // The texts were cleared; the window clears the installation date it shows.
    void installationDateCleared();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Take();
    void Cancel();
    void ClearInstallation();

    // Kept for the life of the dialog: off until a button lets the dialog go.
    bool closePermitted_ = false;
};

} // namespace kovl
