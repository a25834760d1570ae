/*
 * Finds the manual on disk, picks the section that matches what the user is looking at, and hands
 * it to the desktop's opener. F1 arrives through an application-wide event filter; the focus
 * widget of the front window is narrowed to the innermost current tab page, and its ancestors are
 * then searched for a name listed in the sections. The chosen anchor travels to the browser in a
 * small forwarding page. If that page can't be written, the manual itself is opened, without the
 * section.
 */
#include "qtui/help_launcher.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QWidget>

#include <utility>

#include "qtui/desktop_opener.h"
#include "qtui/prompt.h"
#include "qtui/text_conversion.h"

namespace kovl {
namespace {

// A tab widget, or the bar of one, stands for its current page (and that page's own tabs, also
// those a page holds as its direct child: "Остаточный ресурс" inside "Статистическая
// информация").
const QWidget* Innermost(const QWidget* widget) {
    // Focus on a tab bar counts as focus on its tab widget, so the page shown decides and not the
    // bar.
    if (auto* bar = qobject_cast<const QTabBar*>(widget)) {
        if (auto* tabs = qobject_cast<const QTabWidget*>(bar->parentWidget()))
            widget = tabs;
    }
    auto* tabs = qobject_cast<const QTabWidget*>(widget);
    // Each round goes one page deeper and ends at a page with no tab widget of its own; a tab
    // widget without pages leaves the widget found so far.
    while (tabs != nullptr && tabs->currentWidget() != nullptr) {
        widget = tabs->currentWidget();
        tabs = qobject_cast<const QTabWidget*>(widget);
        if (tabs == nullptr)
            tabs = widget->findChild<const QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }
    return widget;
}

} // namespace

QString HelpForwardingPage(const QString& manual, const QString& anchor) {
    QUrl target = QUrl::fromLocalFile(manual);
    target.setFragment(anchor);
    // Percent-encoding covers spaces and non-Latin letters in the path, HTML escaping covers
    // characters such as & inside the attributes. The single arg call fills both places without
    // rescanning the text, so a %20 in the address is not taken for a place marker; a chained
    // second arg would take it for one.
    const QString address = target.toString(QUrl::FullyEncoded).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta http-equiv=\"refresh\" content=\"0; url=%1\">\n"
                          "<title>Справка</title>\n</head>\n"
                          "<body><p><a href=\"%1\">Справка</a></p></body>\n</html>\n")
        .arg(address);
}

HelpLauncher::HelpLauncher(std::filesystem::path executable, QString manualName,
                           std::vector<HelpSection> sections, QString contentsAnchor,
                           QObject* parent)
    : QObject(parent), executable_(std::move(executable)), manualName_(std::move(manualName)),
      sections_(std::move(sections)), contentsAnchor_(std::move(contentsAnchor)) {}

HelpLauncher::~HelpLauncher() {
    // qApp is null when the application object is already gone, and there is then no filter to
    // remove.
    if (filtering_ && qApp)
        qApp->removeEventFilter(this);
}

QString HelpLauncher::ManualPath() const {
    const std::filesystem::path folder = executable_.parent_path();
    // In order of preference: a program in /usr/bin looks in /usr/bin first, then in
    // /usr/share/doc/kovl.
    for (const std::filesystem::path& candidate :
         {folder, folder.parent_path() / "share" / "doc" / "kovl"}) {
        const QString path = FromPath(candidate / ToPath(manualName_));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString HelpLauncher::AnchorFor(const QWidget* widget) const {
    // Climbs from the innermost page, so a named page wins over the named window around it. A null
    // widget skips the loop and gets the contents.
    for (const QWidget* at = widget ? Innermost(widget) : nullptr; at; at = at->parentWidget()) {
        const QString name = at->objectName();
        for (const HelpSection& section : sections_) {
            // Unnamed widgets are passed over, or a section with an empty name would match them.
            // With duplicate names the first section wins.
            if (!name.isEmpty() && name == Q(section.objectName))
                return Q(section.anchor);
        }
        // The window itself has been checked by now; going on would give an unlisted dialog the
        // section of the window that owns it.
        if (at->isWindow())
            break;
    }
    return contentsAnchor_;
}

QString HelpLauncher::CurrentAnchor(const QWidget* around) const {
    // The modal dialog comes first, since it is what the user can act on.
    const QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr)
        front = QApplication::activeWindow();
    if (front == nullptr && around != nullptr)
        front = around->window();
    if (front == nullptr)
        return contentsAnchor_;
    // The window's own focus child, which it keeps while another program is in front.
    const QWidget* focus = front->focusWidget();
    return AnchorFor(focus != nullptr ? focus : front);
}

void HelpLauncher::Open(const QString& anchor, QWidget* parent) {
    const QString manual = ManualPath();
    if (manual.isEmpty()) {
        ShowFailure(parent, QStringLiteral("Файл справки не найден: ") +
                                FromPath(executable_.parent_path() / ToPath(manualName_)));
        return;
    }
    if (const Status opened = OpenAt(manual, anchor); !opened)
        ShowFailure(parent, Q(opened.message()));
}

Status HelpLauncher::OpenAt(const QString& manual, const QString& anchor) {
    // With no anchor there is nothing to forward to, so no page is written.
    if (anchor.isEmpty())
        return OpenWithDesktop(manual);
    // Per user: nobody else can put a page of their own in its place.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return OpenWithDesktop(manual);
    // For registrator.html this is registrator-section.html. The name does not depend on the
    // anchor, so each call replaces the page before it.
    const QString page = QDir(folder).filePath(QFileInfo(manualName_).completeBaseName() +
                                               QStringLiteral("-section.html"));
    // The content takes the final name only at commit, so a browser never reads a half-written
    // page and a failed write leaves the earlier one in place.
    QSaveFile file(page);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(HelpForwardingPage(manual, anchor).toUtf8()) < 0 || !file.commit())
        return OpenWithDesktop(manual); // the manual's beginning is better than nothing
    return OpenWithDesktop(page);
}

void HelpLauncher::InstallF1() {
    // filtering_ makes repeated calls do nothing and tells the destructor whether there is a
    // filter to remove.
    if (!filtering_ && qApp) {
        qApp->installEventFilter(this);
        filtering_ = true;
    }
}

bool HelpLauncher::eventFilter(QObject* watched, QEvent* event) {
    // A key press reaches the filter only when no shortcut took it: a program's own F1 action
    // (active while no modal dialog stands over its window) runs instead.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Only plain F1 counts; combinations such as Shift+F1 pass through, and holding the key
        // down opens the manual once.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier &&
            !key->isAutoRepeat()) {
            auto* widget = static_cast<QWidget*>(watched);
            Open(CurrentAnchor(widget), widget->window());
            // Returning true ends the event here, so the watched widget does not handle the key as
            // well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kovl
