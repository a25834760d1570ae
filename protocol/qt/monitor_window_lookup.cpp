#include "protocol/qt/monitor_window_lookup.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#ifdef KOVL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace kovl {
namespace {

#ifdef KOVL_HAVE_X11

// A window can vanish between listing and asking for its name; Xlib's default handler would
// end the program for that.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

bool HasMonitorTitle(Display* display, Window window, Atom netWmName, Atom utf8String) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, netWmName, 0, 64, False, utf8String, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        found = type == utf8String && format == 8 &&
                QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count)) ==
                    kMonitorWindowTitle;
        XFree(data);
        if (found)
            return true;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        found = QByteArray(name) == kMonitorWindowTitle;
        XFree(name);
    }
    return found;
}

// Top-level windows are the root's children, or one level below them when a window manager
// has put each client into a frame of its own.
bool SearchX11(Display* display) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &rootReturn, &parent, &children, &count) ==
        0)
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = HasMonitorTitle(display, children[i], netWmName, utf8String);
        Window* inner = nullptr;
        unsigned int innerCount = 0;
        if (!found &&
            XQueryTree(display, children[i], &rootReturn, &parent, &inner, &innerCount) != 0) {
            for (unsigned int j = 0; j < innerCount && !found; ++j)
                found = HasMonitorTitle(display, inner[j], netWmName, utf8String);
        }
        if (inner != nullptr)
            XFree(inner);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool MonitorWindowOnX11() {
    // One connection for the life of the program: labels are sent on every interface event.
    static Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    auto* previous = XSetErrorHandler(IgnoreXError);
    const bool found = SearchX11(display);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

#endif

} // namespace

bool MonitorWindowExists() {
    const QByteArray forced = qgetenv("KOVL_MONITOR_WINDOW");
    if (forced == "present")
        return true;
    if (forced == "absent")
        return false;
#ifdef KOVL_HAVE_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return MonitorWindowOnX11();
#endif
    return false;
}

} // namespace kovl
