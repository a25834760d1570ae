/*
 * Watches mouse presses on the tab bar through an event filter, translates a qualifying press and
 * the current page's caption into a service operation, and hands that operation to the callback.
 * The press itself still goes on to the tab bar, so the page switches as usual.
 */
#include "workstation/pages/operation_shortcuts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

#include <optional>
#include <utility>

#include "qtui/text_conversion.h"

namespace kovl {
namespace {

class AltClickFilter final : public QObject {
  public:
    // The tab bar is the parent, so it deletes the filter together with itself.
    AltClickFilter(QTabWidget* pages, std::function<void(ServiceOperation)> check)
        : QObject(pages->tabBar()), pages_(pages), check_(std::move(check)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress)
            return QObject::eventFilter(watched, event);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // buttons() and modifiers() are compared for equality, not tested for a bit: Ctrl+Alt, or
        // a right button already held, does not qualify.
        const bool altAndLeftOnly = mouse->button() == Qt::LeftButton &&
                                    mouse->buttons() == Qt::LeftButton &&
                                    mouse->modifiers() == Qt::AltModifier;
        // The page active before the click decides: the press reaches the tab bar after us.
        const std::optional<ServiceOperation> operation =
            AltClickOperation(Utf8(pages_->tabText(pages_->currentIndex())), altAndLeftOnly);
        if (operation)
            check_(*operation);
        return QObject::eventFilter(watched, event);
    }

  private:
    QTabWidget* pages_;
    std::function<void(ServiceOperation)> check_;
};

} // namespace

void InstallOperationShortcuts(QTabWidget* pages, std::function<void(ServiceOperation)> check) {
    pages->tabBar()->installEventFilter(new AltClickFilter(pages, std::move(check)));
}

} // namespace kovl
