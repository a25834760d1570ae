#pragma once
// The identification sheet of the parameter editor: the recorder and crane passport of page 6,
// the installer group, the two guarded dates (ОТК: only an adjuster of the ОТК names list;
// installation: after an earlier ОТК date, with the installer's four fields filled) and
// "Записать идентификационную информацию в КОВЛ".

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/identification_sheet.h"

class QGroupBox;
class QLineEdit;

namespace kovl {

class EditorHost;

inline constexpr const char* kIdentificationNotLoadedMessage =
    "Информация не загружена! Повторите действие ещё раз. Если не поможет, то перезапустите "
    "прибор КОВЛ.";

class IdentificationSheetWidget : public QWidget {
    Q_OBJECT

  public:
    IdentificationSheetWidget(EditorHost& host, bool factoryMode, std::vector<std::string> otkNames,
                              std::function<QString()> adjusterName, QWidget* parent = nullptr);

    // The read; the sheet is shown when page 6 came.
    void Load();
    void Write();
    // Factory mode, Ctrl+Alt+N.
    void ClearInstallation();
    // What the fields hold now.
    ServicePassport Passport() const;

  private:
    QLineEdit* Field(const char* name, std::size_t width);
    void Put();
    void UpdateInstaller();
    void OtkDateEdited();
    void InstallationDateEdited();
    std::optional<std::int32_t> TypedDay(const QString& text);
    std::string DateText(std::int32_t day, const QString& typed) const;

    EditorHost& host_;
    bool factoryMode_;
    std::vector<std::string> otkNames_;
    std::function<QString()> adjusterName_;
    IdentificationSheet sheet_;
    std::int32_t storedSetupDay_ = 0;
    bool loaded_ = false;

    QLineEdit *eRegType_, *eRegNum_, *eRegYear_, *eRegProd_, *eRegSetup_, *eRegSetupName_,
        *eOTK_Setup_;
    QLineEdit *eMarka_, *eNumber_, *eYear_, *eProd_, *eOwner_, *eGroup_, *eEnter_, *eSrok_;
    QLineEdit *installerName_, *installerWorkplace_, *installerCertificate_, *installerValidity_;
    QGroupBox* installer_ = nullptr;
};

} // namespace kovl
