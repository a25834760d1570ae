#pragma once
// What a file the program wrote holds, for the tests to compare: empty when it cannot be read.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kovl::test {

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString ReadUtf8(const QString& path) {
    return QString::fromUtf8(ReadAll(path));
}

} // namespace kovl::test
