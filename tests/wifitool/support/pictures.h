#pragma once
// With KOVL_WIFI_PICTURES set to a folder, a window is also saved there as a picture (taken under
// Xvfb for the documentation and review); without it nothing happens.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>

namespace kovl::test {

inline void Picture(QWidget* window, const QString& name) {
    const QByteArray folder = qgetenv("KOVL_WIFI_PICTURES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    // The layouts of what was just shown.
    (void)QTest::qWaitForWindowExposed(window);
    QCoreApplication::processEvents();
    window->grab().save(QString::fromLocal8Bit(folder) + u'/' + name + QStringLiteral(".png"));
}

} // namespace kovl::test
