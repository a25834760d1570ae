/*
 * Opens a file in the program named by an environment variable, else in the desktop's handler, and
 * reports only whether the launch succeeded.
 */
#include "qtui/desktop_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "qtui/text_conversion.h"

namespace kovl {

Status OpenWithDesktop(const QString& path) {
    const QString program = qEnvironmentVariable("KOVL_OPEN_COMMAND");
    if (!program.isEmpty()) {
        // The whole variable is taken as the program, so it can't carry arguments; the path needs
        // no quoting for spaces.
        if (!QProcess::startDetached(program, {path}, QFileInfo(path).absolutePath()))
            return Failure{FailureKind::Other,
                           Utf8("Не удалось запустить программу «" + program + "».")};
        return Success();
    }
    // fromLocalFile keeps "#" or "%" in a file name from being read as URL syntax.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return Failure{FailureKind::Other, Utf8("Нет программы, открывающей файл «" + path + "».")};
    return Success();
}

} // namespace kovl
