/*
 * Implements the skinned button on QPushButton: Create and the CSFButton setters map framework
 * rectangles, styles and wide text onto the widget, mouse and focus events move a visual state
 * that picks which skin image paintEvent draws, and a click reaches the sink and then the parent
 * as a command event. Entering or pressing may start a fade that animates picTransparence, which
 * paintEvent uses as the painter's opacity.
 */
#include "controls/CSFQTButton.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include "interfaces/SFCustomEvent.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTLog.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
constexpr QRgb kDisabledText = 0xFF6B6B6B;

// Skin image names are relative to the skin folder; a file that fails to load leaves a null
// pixmap, which paintEvent skips.
QPixmap LoadSkinPixmap(const std::wstring& name) {
    QPixmap pixmap;
    pixmap.load(SFQTGetSkinPath() + SFQTWideToQString(name.c_str()));
    return pixmap;
}
}  // namespace

CSFQTButton::CSFQTButton(ISFButtonEvent* sink) : QPushButton(nullptr), CSFButton(sink) {
    connect(this, &QPushButton::clicked, this, &CSFQTButton::OnClicked);
}

CSFQTButton::~CSFQTButton() = default;

int CSFQTButton::Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) {
    setParent(static_cast<QWidget*>(parent));
    // Width and height here are right minus left and bottom minus top, while MoveWindow(tagRECT*)
    // below counts both edges.
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setText(SFQTWideToQString(text));
    setVisible((style & kWsVisible) != 0);
    m_id = static_cast<int32_t>(id);
    return 1;
}

void CSFQTButton::SetCursor() {}

int CSFQTButton::SetSkin(ImageButtonStyle* style) {
    if (style == nullptr) return 0;
    if (!style->normal.empty()) m_normal = LoadSkinPixmap(style->normal);
    if (!style->hover.empty()) {
        m_hover = LoadSkinPixmap(style->hover);
        // The released state draws the hover image, and only a hover skin sets it.
        m_released = m_hover;
    }
    if (!style->pressed.empty()) m_pressed = LoadSkinPixmap(style->pressed);
    if (!style->disabled.empty()) m_disabled = LoadSkinPixmap(style->disabled);
    update();
    return 1;
}

void CSFQTButton::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTButton::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom are inclusive: {0, 0, 9, 9} gives a 10 by 10 button.
    setGeometry(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTButton::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

void CSFQTButton::EnableWindow(int enable) { setEnabled(enable != 0); }

void CSFQTButton::SetTextColor(DWORD colour) { m_textColor = SFQTColorFromRGB(colour); }

void CSFQTButton::SetTextOffset(int, int) {}

void CSFQTButton::SetTextAlign(UINT align) {
    if (align & 1u)
        m_textFlags = 0x184;  // DT_CENTER
    else if (align & 2u)
        m_textFlags = 0x182;  // DT_RIGHT
    else
        m_textFlags = 0x181;
    if (align & 0x8000u) m_elideMode = 1;  // DT_END_ELLIPSIS
}

void CSFQTButton::SetTooltipEnable(int) {}

void CSFQTButton::SetToolTipText(const wchar_t* text) { setToolTip(SFQTWideToQString(text)); }

int CSFQTButton::GetWindowTextW(wchar_t* buffer, int size) const { return SFQTCopyWideText(text(), buffer, size); }

void CSFQTButton::SetWindowTextW(const wchar_t* text) { setText(SFQTWideToQString(text)); }

void CSFQTButton::GetBTNWindowRect(tagRECT* out) {
    if (out == nullptr) return;
    const QPoint a = mapToGlobal(QPoint(0, 0));
    // Both corners are inclusive global points: a 60 by 24 button at global (100, 50) gives {100,
    // 50, 159, 73}.
    const QPoint b = mapToGlobal(QPoint(width() - 1, height() - 1));
    *out = tagRECT{a.x(), a.y(), b.x(), b.y()};
}

void CSFQTButton::EnableAnimation(int enable) { m_animation = enable; }

bool CSFQTButton::IsEnabled() { return isEnabled(); }

void CSFQTButton::SetBtnState(int state) {
    m_state = state;
    update();
}

void CSFQTButton::setPicTransparence(float value) {
    m_picTransparence = value;
    // repaint draws each animation step before the setter returns, unlike update, which only
    // schedules a paint.
    repaint();
}

void CSFQTButton::OnClicked() {
    // The sink hears first; then the parent gets command 273 with the button id, sent
    // synchronously so its message map runs before OnClicked returns.
    if (m_pSink != nullptr) m_pSink->BTN_OnClicked(m_id);
    if (QWidget* parent = parentWidget()) {
        CSFCustomEvent event(273, 0, nullptr, m_id);
        QCoreApplication::sendEvent(parent, &event);
    }
}

void CSFQTButton::OnAnimationPicTransFinished() {
    // Only the current fade clears the pointer; an older fade finishing late leaves the newer one
    // in place.
    if (sender() == m_fade) m_fade = nullptr;
}

void CSFQTButton::SetState(int state) {
    if (m_state == state) return;
    m_state = state;
    update();
}

void CSFQTButton::StartFade() {
    if (m_animation == 0) return;
    // A running fade is kept only while the button is disabled; in every other case a new fade
    // starts, taking the opacity from full to half and back over 300 ms.
    if (m_fade != nullptr && m_fade->state() == QAbstractAnimation::Running && !isEnabled()) return;
    m_fade = new QPropertyAnimation(this, "picTransparence", this);
    connect(m_fade, &QPropertyAnimation::finished, this, &CSFQTButton::OnAnimationPicTransFinished);
    m_fade->setDuration(300);
    m_fade->setKeyValueAt(0.0, 1.0);
    m_fade->setKeyValueAt(0.5, 0.5);
    m_fade->setKeyValueAt(1.0, 1.0);
    m_fade->setEasingCurve(QEasingCurve::OutInBack);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CSFQTButton::enterEvent(QEnterEvent* event) {
    if (m_pSink != nullptr) m_pSink->BTN_OnMouseMove(m_id, 0, tagPOINT{0, 0});
    // After a release the button keeps its released image when the mouse comes back, instead of
    // switching to hover.
    if (m_state != StateReleased) {
        SetState(StateHover);
        StartFade();
    }
    QPushButton::enterEvent(event);
}

void CSFQTButton::leaveEvent(QEvent* event) {
    if (m_pSink != nullptr) m_pSink->BTN_OnMouseLeave(m_id, 0, 0);
    SetState(m_keepHighlight ? StateReleased : StateNormal);
    QPushButton::leaveEvent(event);
}

void CSFQTButton::mousePressEvent(QMouseEvent* event) {
    // A right press still shows the pressed image but is not reported to the sink.
    if (event->button() != Qt::RightButton && m_pSink != nullptr)
        m_pSink->BTN_OnLButtonDown(m_id, 0, tagPOINT{0, 0});
    SetState(StatePressed);
    StartFade();
    QPushButton::mousePressEvent(event);
}

void CSFQTButton::mouseMoveEvent(QMouseEvent* event) {
    qCDebug(lcSFUi) << "mousemove over";
    if (event->buttons() & Qt::LeftButton) {
        if (m_pSink != nullptr) m_pSink->BTN_OnMouseMove(m_id, 0, tagPOINT{0, 0});
        SetState(StatePressed);
    }
    // Once the left-button branch has run, the state is pressed and this test is false; otherwise
    // a move over a normal or released button turns it to hover.
    if (m_state != StateHover && m_state != StatePressed) {
        qCDebug(lcSFUi) << "mousemove enter";
        m_state = StateHover;
        update();
    }
    QPushButton::mouseMoveEvent(event);
}

void CSFQTButton::mouseReleaseEvent(QMouseEvent* event) {
    SetState(StateReleased);
    if (m_pSink != nullptr) m_pSink->BTN_OnLButtonUp(m_id, 0, tagPOINT{0, 0});
    QPushButton::mouseReleaseEvent(event);
}

void CSFQTButton::focusOutEvent(QFocusEvent* event) {
    m_state = StateNormal;
    update();
    QPushButton::focusOutEvent(event);
}

const QPixmap& CSFQTButton::StateImage() const {
    // A disabled button draws the disabled image in any state; the normal state and any value not
    // listed draw the normal image.
    if (!isEnabled()) return m_disabled;
    switch (m_state) {
    case StateHover: return m_hover;
    case StatePressed: return m_pressed;
    case StateReleased: return m_released;
    default: return m_normal;
    }
}

void CSFQTButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(m_picTransparence);
    const QPixmap& image = StateImage();
    if (!image.isNull()) {
        if (m_iconPos == 3)
            painter.drawPixmap(QPoint(0, 0), image);
        else
            painter.drawPixmap(rect(), image);
    }
    const QString label = text();
    if (label.isEmpty()) return;
    painter.setPen(isEnabled() ? m_textColor : QColor::fromRgba(kDisabledText));
    // Centres one text line vertically: height 24 and font height 15 give d = 4, leaving 4 pixels
    // above and below the text area and 2 at each side.
    const int d = (height() - painter.fontMetrics().height() - 1) / 2;
    const QRect area = rect().adjusted(2, d, -2, -d);
    const QString shown = m_elideMode == 1 ? painter.fontMetrics().elidedText(label, Qt::ElideRight, area.width()) : label;
    painter.drawText(area, m_textFlags, shown);
}
