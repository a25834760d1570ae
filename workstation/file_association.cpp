/*
 * Registers the data file type by writing two files under the user's data folder and then asking
 * the desktop tools to reread them. The MIME package ties the file extension to a type name, and
 * the desktop entry ties that type name to this executable, so the name has to be the same in
 * both. The first failure stops the registration and is returned, while the refresh at the end is
 * best effort and reports nothing.
 */
#include "workstation/file_association.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "qtui/text_conversion.h"

namespace kovl {
namespace {

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed write
// leaves the previous file intact.
Status WriteText(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return Failure{FailureKind::File, Utf8(file.errorString())};
    return Success();
}

// Runs a database tool on `folder` when the tool is installed; never through a shell.
void Refresh(const QString& tool, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(tool);
    // The tool runs detached: the start of the program does not wait for it.
    if (!program.isEmpty())
        QProcess::startDetached(program, {folder});
}

const char* const kMimePackage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-kovl-bbu\">\n"
    "    <comment>Файл данных регистратора параметров</comment>\n"
    "    <glob pattern=\"*.bbu\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

} // namespace

// For example /opt/a$b becomes /opt/a\$b in the loop, then /opt/a\\$b after the doubling, and is
// returned in double quotes with %f after it.
QString DesktopExecLine(const std::filesystem::path& executable) {
    // Inside the quotes '"', '`', '$' and '\' take a backslash; the key file format then
    // doubles every backslash once more.
    QString quoted;
    for (const QChar c : FromPath(executable)) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // Has to follow the loop, so that the added backslashes are doubled too, and precede the line
    // break replacement, whose \n and \r need a single backslash.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // A literal percent sign is written "%%" so it is not taken for a field code.
    quoted.replace(u'%', QStringLiteral("%%"));
    // Line breaks cannot stand in a key file value.
    quoted.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
    // The field code is appended after the percent doubling and outside the quotes, so it stays a
    // field code that the desktop replaces with the file to open.
    return u'"' + quoted + QStringLiteral("\" %f");
}

Status RegisterDataFileType(const std::filesystem::path& executable) {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return Failure{FailureKind::File, "no data folder"};
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    const QString packages = mimeFolder + QStringLiteral("/packages");
    const QString applications = dataHome + QStringLiteral("/applications");
    // mkpath also succeeds when the folder already exists, so repeated starts pass here.
    if (!QDir().mkpath(packages) || !QDir().mkpath(applications))
        return Failure{FailureKind::File, "cannot create " + Utf8(dataHome)};

    Status mime = WriteText(packages + QStringLiteral("/kovl-bbu.xml"), Q(kMimePackage));
    if (!mime)
        return mime;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=KOVL\n"
                                         "Comment=Регистратор параметров работы крана\n"
                                         "Exec=") +
                          DesktopExecLine(executable) +
                          QStringLiteral("\n"
                                         "MimeType=application/x-kovl-bbu;\n"
                                         "Terminal=false\n"
                                         "NoDisplay=false\n");
    Status desktop = WriteText(applications + QStringLiteral("/kovl.desktop"), entry);
    if (!desktop)
        return desktop;

    // This tool takes the mime folder itself, not the packages folder below it, and both files
    // must be in place before the refreshes run.
    Refresh(QStringLiteral("update-mime-database"), mimeFolder);
    Refresh(QStringLiteral("update-desktop-database"), applications);
    return Success();
}

} // namespace kovl
