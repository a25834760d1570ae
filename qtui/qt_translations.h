#pragma once
// Qt's own texts (the buttons of message and input boxes, file dialogs) in the language of the
// program: Russian. Without them a Russian window would offer "OK" and "Cancel".

class QCoreApplication;

namespace kovl {

// Loads Qt's Russian translations where the system keeps them; false when there are none
// (the boxes then keep Qt's English buttons).
bool InstallQtTranslations(QCoreApplication& application);

} // namespace kovl
