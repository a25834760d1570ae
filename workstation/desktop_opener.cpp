/*
 * Opens a file with the program named in KOVL_OPEN_COMMAND or, when that is unset or empty, with
 * the desktop's own handler; a failed start comes back as a Failure with a message for the user.
 */
#include "workstation/desktop_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kovl {

Status OpenWithDesktop(const QString& path) {
    const QString program = qEnvironmentVariable("KOVL_OPEN_COMMAND");
    if (!program.isEmpty()) {
        // The path is a single argument, so spaces in it need no quoting. Success means only that
        // the program started.
        if (!QProcess::startDetached(program, {path}, QFileInfo(path).absolutePath()))
            return Failure{FailureKind::Other,
                           ("Не удалось запустить программу «" + program + "».").toStdString()};
        return Success();
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return Failure{FailureKind::Other,
                       ("Нет программы, открывающей файл «" + path + "».").toStdString()};
    return Success();
}

} // namespace kovl
