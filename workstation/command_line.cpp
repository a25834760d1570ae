#include "workstation/command_line.h"

#include <QFileInfo>

#include "qtui/text_conversion.h"

namespace kovl {

CommandLine ParseCommandLine(const QStringList& argumentsWithoutProgram) {
    const QString text = argumentsWithoutProgram.join(QString()).trimmed();
    // Paths here are written with "/", so an argument that names an existing file or folder
    // is a path and is not searched for switches: "/home/dima/x.bbu" must not switch on "/d".
    QString switches;
    for (const QString& argument : argumentsWithoutProgram)
        if (!QFileInfo::exists(argument.trimmed()))
            switches += argument;
    CommandLine line;
    line.service = switches.contains(QStringLiteral("/Vrirwze"));
    line.writeToFile = switches.contains(QStringLiteral("/d"));
    line.ext = switches.contains(QStringLiteral("/ext"));
    line.skipVersionCheck = switches.contains(QStringLiteral("/try"));
    line.alternativeSkin = switches.contains(QStringLiteral("/alt"));
    if (!text.isEmpty() && QFileInfo(text).isFile())
        line.file = ToPath(text);
    return line;
}

} // namespace kovl
