// Small helpers of the tool's offscreen window tests.
#pragma once

#include "controls/CSFQTButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace gui_test {

// Runs act on the first modal widget of type W once it shows; act runs inside its modal loop.
template <class W>
void WhenModal(std::function<void(W&)> act) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        if (widget == nullptr || !widget->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        act(*widget);
    });
    poll->start(5);
}

inline QStringList Labels(QWidget& widget) {
    QStringList texts;
    for (QLabel* label : widget.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

inline void PressKey(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// The framework button with this control id among the widget's descendants; null when none.
inline CSFQTButton* FindButton(QWidget& widget, int id) {
    for (CSFQTButton* button : widget.findChildren<CSFQTButton*>())
        if (button->ControlId() == id) return button;
    return nullptr;
}

}  // namespace gui_test
