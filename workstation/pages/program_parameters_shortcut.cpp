/*
 * Filters the mouse presses of the tab bar and selects the program parameters operation in the
 * session when the gesture matches. The filter only adds this effect and lets the click itself
 * through.
 */
#include "workstation/pages/program_parameters_shortcut.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include "workstation/session_model.h"

namespace kovl {
namespace {

class AltClickFilter final : public QObject {
  public:
    AltClickFilter(QTabWidget* pages, QWidget* modesPage, SessionModel& session)
        : QObject(pages->tabBar()), pages_(pages), modesPage_(modesPage), session_(session) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return QObject::eventFilter(watched, event);
        // A filter runs before the tab bar handles the press, so currentWidget() is still the page
        // being left.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Exactly Alt and the left button; the page active before the click decides.
        if (mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton &&
            mouse->modifiers() == Qt::AltModifier && pages_->currentWidget() == modesPage_)
            session_.SetProgramParametersSelected(true);
        return QObject::eventFilter(watched, event);
    }

  private:
    QTabWidget* pages_;
    QWidget* modesPage_;
    SessionModel& session_;
};

} // namespace

void InstallProgramParametersShortcut(QTabWidget* pages, QWidget* modesPage,
                                      SessionModel& session) {
    // The filter's parent is the tab bar, which deletes it; the session must live at least as
    // long.
    pages->tabBar()->installEventFilter(new AltClickFilter(pages, modesPage, session));
}

} // namespace kovl
