// How every factory function of the framework makes and releases its widgets.
#pragma once

#include <new>
#include <utility>

#include <QWidget>

namespace SFFactory {

// A new widget, hidden and without parent, or null when it cannot be allocated.
template <class Widget, class... Args>
Widget* Make(Args&&... args) {
    Widget* widget = new (std::nothrow) Widget(std::forward<Args>(args)...);
    if (widget != nullptr) widget->hide();
    return widget;
}

// Deletes the widget behind an interface while no Qt parent owns it.
template <class Interface>
void ReleaseUnowned(Interface* control) {
    const auto* widget = dynamic_cast<QWidget*>(control);
    if (widget != nullptr && widget->parent() == nullptr) delete control;
}

}  // namespace SFFactory
