/*
 * Places a pane 2 pixels inside its layout cell and gives its video area the same size at the
 * pane's own origin, so the area exactly fills the pane. Setters keep what the pane paints and
 * forward the rest to the video area, skipping that while it does not exist yet, before Create.
 */
#include "media/CSFQTVideoWindowSubWnd.h"

#include <QPainter>

#include "support/SFQTWideText.h"
#include "media/CSFQTVideoWindowPlayWnd.h"

namespace {
QRect Inset(const QRect& cell) { return QRect(QPoint(cell.left() + 2, cell.top() + 2), QPoint(cell.right() - 2, cell.bottom() - 2)); }

// Same size as Inset, in the pane's own coordinates: a cell (0,0)-(99,79) gives (0,0)-(95,75),
// matching the inset (2,2)-(97,77).
QRect AreaRect(const QRect& cell) {
    return QRect(QPoint(0, 0), QPoint((cell.right() - 2) - (cell.left() + 2), (cell.bottom() - 2) - (cell.top() + 2)));
}
}  // namespace

// Mouse tracking delivers move events even while no button is held.
CSFQTVideoWindowSubWnd::CSFQTVideoWindowSubWnd() { setAttribute(Qt::WA_MouseTracking); }

int32_t CSFQTVideoWindowSubWnd::Create(const wchar_t* name, const QRect& cell, QWidget* parent, int32_t id,
                                       int32_t aspectWidth, int32_t aspectHeight) {
    m_cell = cell;
    setParent(parent);
    setWindowTitle(SFQTWideToQString(name));
    setGeometry(Inset(cell));
    m_id = id;
    m_playWnd = new CSFQTVideoWindowPlayWnd(AreaRect(cell), aspectWidth, aspectHeight);
    m_playWnd->Create(L"VideoWindow_PlayWnd", this, 0);
    m_playWnd->show();
    return 1;
}

void CSFQTVideoWindowSubWnd::MoveWindow(const QRect& cell) {
    m_cell = cell;
    setGeometry(Inset(cell));
    const QRect area = AreaRect(cell);
    if (m_playWnd != nullptr) m_playWnd->MoveWindow(area.left(), area.top(), area.right(), area.bottom());
}

void CSFQTVideoWindowSubWnd::SetProportion(int32_t width, int32_t height) {
    if (m_playWnd != nullptr) m_playWnd->SetProportion(width, height);
}

void CSFQTVideoWindowSubWnd::SetColor(const QColor& colour) {
    m_colour = colour;
    if (m_playWnd != nullptr) m_playWnd->SetBkColor(colour);
}

// update() repaints the pane because its fill depends on the state.
void CSFQTVideoWindowSubWnd::SetVideoState(int32_t state) {
    m_videoState = state;
    if (m_playWnd != nullptr) m_playWnd->SetVideoState(state);
    update();
}

void CSFQTVideoWindowSubWnd::SetUpdates(bool enabled) {
    if (m_playWnd != nullptr) m_playWnd->SetUpdates(enabled);
}

// The video area takes focus second, so focus ends there.
void CSFQTVideoWindowSubWnd::TakeFocus() {
    setFocus(Qt::OtherFocusReason);
    if (m_playWnd != nullptr) m_playWnd->TakeFocus();
}

void CSFQTVideoWindowSubWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_videoState != 0 ? QColor(Qt::black) : m_colour);
}
