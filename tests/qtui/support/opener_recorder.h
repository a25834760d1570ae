#pragma once
// The desktop opener's stand-in for the help tests: KOVL_OPEN_COMMAND names a script that writes
// down the path it was given, and the test reads where the manual was opened.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QUrl>

namespace kovl::test {

class OpenerRecorder {
  public:
    // The script and its notes live in `folder`; the variable is set until destruction.
    explicit OpenerRecorder(const QString& folder)
        : note_(QDir(folder).filePath(QStringLiteral("opened.txt"))),
          before_(qgetenv("KOVL_OPEN_COMMAND")) {
        const QString script = QDir(folder).filePath(QStringLiteral("opener.sh"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > ") + QFile::encodeName(note_) +
                       ".part && mv " + QFile::encodeName(note_) + ".part " +
                       QFile::encodeName(note_) + "\n");
        file.close();
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("KOVL_OPEN_COMMAND", QFile::encodeName(script));
    }
    ~OpenerRecorder() { qputenv("KOVL_OPEN_COMMAND", before_); }
    OpenerRecorder(const OpenerRecorder&) = delete;
    OpenerRecorder& operator=(const OpenerRecorder&) = delete;

    // Forgets what was opened before.
    void Clear() { QFile::remove(note_); }

    // The path the opener was given next (empty if none came within five seconds).
    QString Opened() {
        if (!QTest::qWaitFor([this] { return QFile::exists(note_); }, 5000))
            return {};
        QFile file(note_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString path = QString::fromLocal8Bit(file.readAll());
        file.close();
        Clear();
        return path;
    }

    // Where the opened page sends the browser: the page itself when it forwards nowhere.
    static QUrl Destination(const QString& opened) {
        QFile file(opened);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpressionMatch forward =
            QRegularExpression(QStringLiteral("http-equiv=\"refresh\" content=\"0; url=([^\"]+)\""))
                .match(QString::fromUtf8(file.readAll()));
        return forward.hasMatch() ? QUrl(forward.captured(1)) : QUrl::fromLocalFile(opened);
    }

  private:
    QString note_;
    QByteArray before_;
};

} // namespace kovl::test
