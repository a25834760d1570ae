#pragma once
// The ОТК check date of the passport ("Дата проверки в ОТК") takes a typed date only from an
// adjuster of the factory's quality control, recognised by name ("Ф.И.О." of "Наладчик"
// holding one of the names of the setting "Main"/"OTKNames"); anything else puts the shown
// date back.

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kovl {

class MainPage;
class SessionModel;

void GuardOtkDate(MainPage* page, SessionModel& session, std::function<QString()> adjusterName,
                  std::vector<std::string> otkNames);

} // namespace kovl
