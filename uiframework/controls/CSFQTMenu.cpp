/*
 * Implements the popup menu on the toolkit's menu. Each item keeps its id in the action's data.
 * When the left button is released over an item that has an id, that id goes to the sink, and then
 * the toolkit's own release handling runs.
 */
#include "controls/CSFQTMenu.h"

#include <QAction>
#include <QMouseEvent>
#include <QPixmap>

#include "support/SFQTWideText.h"

CSFQTMenu::CSFQTMenu(ISFMenuEvent* sink) : QMenu(nullptr), CSFMenu(sink) {}

int CSFQTMenu::Create(DWORD, const tagRECT&, void* parent, UINT) {
    // A menu stays a popup when it gets a parent.
    setParent(static_cast<QWidget*>(parent), windowFlags());
    return 1;
}

int CSFQTMenu::SetSkin(const wchar_t* imagePath) {
    const QPixmap image(SFQTWideToQString(imagePath));
    QPalette p = palette();
    p.setBrush(QPalette::All, QPalette::Base, QBrush(image));
    setPalette(p);
    return 1;
}

void* CSFQTMenu::AddMenu(const wchar_t* text) { return addMenu(SFQTWideToQString(text)); }

void CSFQTMenu::Popup(int x, int y) { popup(QPoint(x, y)); }

void* CSFQTMenu::AddAction(const wchar_t* text, int itemId) {
    QAction* action = addAction(SFQTWideToQString(text));
    // mouseReleaseEvent checks this data with isValid. Entries from AddMenu and AddSeparator get
    // no data, so they never reach the sink.
    action->setData(itemId);
    return action;
}

void CSFQTMenu::AddSeparator() { addSeparator(); }

void CSFQTMenu::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pSink != nullptr) {
        const QAction* action = actionAt(event->position().toPoint());
        // Separators and sub-menu entries carry no id.
        if (action != nullptr && !action->isSeparator() && action->data().isValid())
            m_pSink->Menu_OnAction(action->data().toInt());
    }
    QMenu::mouseReleaseEvent(event);
}
