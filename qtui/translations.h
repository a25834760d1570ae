#pragma once
// Qt's own texts (the buttons and labels of the file, print and message dialogs) in Russian,
// like the rest of the programs, whatever language the desktop is set to.

class QCoreApplication;

namespace kovl {

// Installs Qt's Russian translation (qtbase_ru from Qt's translations folder) into
// `application`, and the few texts of the file dialogs it lacks ("Папка" for "Folder"). False
// when it is not installed there (Debian: qt6-translations-l10n); Qt then keeps its English
// texts.
bool InstallQtTranslations(QCoreApplication& application);

} // namespace kovl
