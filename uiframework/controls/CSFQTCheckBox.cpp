/*
 * Implements the check box on a push button. Mouse handlers move a visual state among hover,
 * pressed and normal, and the completed click flips the check flag. paintEvent picks one of eight
 * skin images from the enabled flag, that state and the check flag. SetSkin loads the images by
 * path and resizeEvent refits them to the widget size. A missing image falls back to the push
 * button's own painting. A user toggle is reported to the sink and then to the parent widget,
 * while SetCheck only redraws.
 */
#include "controls/CSFQTCheckBox.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "interfaces/SFCustomEvent.h"
#include "windows/SFQTFourQuarterStretch.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

CSFQTCheckBox::CSFQTCheckBox(ISFCheckBoxEvent* sink) : QPushButton(nullptr), CSFCheckBox(sink) {
    // clicked comes out of the base release handling, so the toggle runs after mouseReleaseEvent
    // has sent BTN_OnLButtonUp.
    connect(this, &QPushButton::clicked, this, &CSFQTCheckBox::OnCheckStateChanged);
    setEnabled(true);
}

CSFQTCheckBox::~CSFQTCheckBox() = default;

// The style argument is ignored and the text is UTF-8. Right and bottom are exclusive here: left
// 10 and right 110 give width 100. Always returns 1.
int CSFQTCheckBox::Create(const char* text, DWORD, const tagRECT& rect, void* parent, UINT id) {
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setText(SFQTUtf8ToQString(text));
    setParent(static_cast<QWidget*>(parent));
    m_id = static_cast<int32_t>(id);
    return 1;
}

void CSFQTCheckBox::SetCursor() {}

void CSFQTCheckBox::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTCheckBox::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom count as inclusive here: left 10 and right 109 give width 100.
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTCheckBox::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

void CSFQTCheckBox::SetCheck(int check) {
    // Compared as booleans, so 5 and 1 both mean checked and repeating a value causes no repaint;
    // the sink never hears of this change.
    if ((check != 0) == m_checked) return;
    m_checked = check != 0;
    update();
}

int CSFQTCheckBox::GetCheck(int* check) const {
    if (check != nullptr) *check = m_checked ? 1 : 0;
    // Always returns 0; the state goes out as 1 or 0 and is skipped when the pointer is null.
    return 0;
}

int CSFQTCheckBox::GetWindowTextW(wchar_t* buffer, int size) const { return SFQTCopyWideText(text(), buffer, size); }

void CSFQTCheckBox::SetWindowTextW(const wchar_t* text) { setText(SFQTWideToQString(text)); }

int CSFQTCheckBox::SetSkin(ImageCheckBox* style) {
    if (style == nullptr) return 0;
    const std::wstring* fields[8] = {&style->checkedNormal,    &style->checkedHover,    &style->checkedPressed,
                                     &style->uncheckedNormal,  &style->uncheckedHover,  &style->uncheckedPressed,
                                     &style->checkedDisabled,  &style->uncheckedDisabled};
    for (int k = 0; k < 8; ++k) {
        // An empty name keeps whatever image that slot already held.
        if (fields[k]->empty()) continue;
        // Reset first so a failed load leaves a null image and paintEvent falls back; loaded
        // images are only refitted at the next resize.
        m_images[k] = QPixmap();
        m_images[k].load(SFQTGetSkinPath() + SFQTWideToQString(fields[k]->c_str()));
    }
    return 1;
}

void CSFQTCheckBox::EnableWindow(int enable) { setEnabled(enable != 0); }

void CSFQTCheckBox::OnCheckStateChanged() {
    // The state flips with the completed click, so the sink always hears the state that is
    // drawn; a press that ends outside the box changes nothing.
    m_checked = !m_checked;
    update();
    if (m_pSink != nullptr) m_pSink->Check_OnCheckStateChanged(m_checked ? 1 : 0, m_id, tagPOINT{0, 0});
    if (QWidget* parent = parentWidget()) {
        // The event carries 273 and the control id, and sendEvent delivers it before this slot
        // returns.
        CSFCustomEvent event(273, 0, nullptr, m_id);
        QCoreApplication::sendEvent(parent, &event);
    }
}

void CSFQTCheckBox::SetState(int state) {
    if (m_state == state) return;
    m_state = state;
    update();
}

void CSFQTCheckBox::enterEvent(QEnterEvent* event) {
    SetState(0);
    QPushButton::enterEvent(event);
}

void CSFQTCheckBox::leaveEvent(QEvent* event) {
    SetState(2);
    QPushButton::leaveEvent(event);
}

void CSFQTCheckBox::mousePressEvent(QMouseEvent* event) {
    if (m_pSink != nullptr) m_pSink->BTN_OnLButtonDown();
    SetState(1);
    QPushButton::mousePressEvent(event);
}

void CSFQTCheckBox::mouseMoveEvent(QMouseEvent* event) {
    // Moves are reported only while the left button is held.
    if ((event->buttons() & Qt::LeftButton) && m_pSink != nullptr) m_pSink->BTN_OnMouseMove();
    QPushButton::mouseMoveEvent(event);
}

void CSFQTCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    // Back to hover, because the pointer is still over the box.
    SetState(0);
    if (m_pSink != nullptr) m_pSink->BTN_OnLButtonUp();
    QPushButton::mouseReleaseEvent(event);
}

void CSFQTCheckBox::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    Refit(size());
}

void CSFQTCheckBox::Refit(QSize size) {
    // Image 1, checked hover, sets the size test for all eight. If it is at least as large as the
    // widget, every loaded image is cropped to its top-left corner: 40x20 on a 30x20 box keeps
    // columns 0 to 29. Otherwise each image is stretched, and a null reference (0x0) always takes
    // that path. The refitted images replace the originals.
    const QPixmap& reference = m_images[1];
    if (reference.width() >= size.width() && reference.height() >= size.height()) {
        if (reference.size() == size) return;
        for (QPixmap& image : m_images)
            if (!image.isNull()) image = image.copy(0, 0, size.width(), size.height());
        return;
    }
    for (QPixmap& image : m_images)
        if (!image.isNull()) image = SFQTFourQuarterStretch(image, size);
}

void CSFQTCheckBox::paintEvent(QPaintEvent* event) {
    int index;
    // Disabled wins over the mouse state; enabled, pressed and unchecked gives index 5.
    if (!isEnabled())
        index = m_checked ? 6 : 7;
    else if (m_state == 0)
        index = m_checked ? 1 : 4;
    else if (m_state == 1)
        index = m_checked ? 2 : 5;
    else
        index = m_checked ? 0 : 3;
    const QPixmap& image = m_images[index];
    if (image.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), image);
    const QString label = text();
    if (label.isEmpty()) return;
    const QFontMetrics metrics = painter.fontMetrics();
    const int T = metrics.horizontalAdvance(label);
    const int F = metrics.height();
    if (!isEnabled()) painter.setPen(QColor::fromRgba(0xFF6B6B6B));
    // Centers the label: width 100 and advance 40 give x = (99 - 40) / 2 = 29 in a box 41 wide.
    painter.drawText(QRect((width() - 1 - T) / 2, (height() - 1 - F) / 2, T + 1, F + 1), label);
}
