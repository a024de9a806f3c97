/*
 * Implements the check box on a radio button that keeps its own checked flag and mouse state and
 * paints from eight skin images. Mouse events set m_state: 0 normal, 1 hover, 2 pressed, and
 * painting forces 3 while disabled. A release inside the box flips m_checked, tells the sink and
 * sends a custom event to the parent. Painting picks the image by checked flag and state, falls
 * back to the toolkit's drawing when that image is missing, and draws the text after the image.
 */
#include "controls/CSFQTRadioBox.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include "interfaces/SFCustomEvent.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;
}

CSFQTRadioBox::CSFQTRadioBox(ISFRadioBoxEvent* sink) : QRadioButton(nullptr), CSFRadioBox(sink), m_font(font()) {}

CSFQTRadioBox::~CSFQTRadioBox() = default;

int CSFQTRadioBox::Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) {
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    setText(SFQTWideToQString(text));
    m_id = static_cast<int32_t>(id);
    // Not auto-exclusive, so sibling boxes never clear each other. Painting and GetCheck read
    // m_checked.
    setAutoExclusive(false);
    setCheckable(true);
    setParent(static_cast<QWidget*>(parent));
    setVisible((style & kWsVisible) != 0);
    return 1;
}

void CSFQTRadioBox::SetCursor() {}

int CSFQTRadioBox::SetSkin(ImageRadioBox* style) {
    if (style == nullptr) return 0;
    // The position in this table is the image index that paintEvent uses: 0 to 2 are checked
    // normal, hover and pressed, 3 to 5 the same unchecked, 6 is checked disabled and 7 unchecked
    // disabled.
    const std::wstring* fields[8] = {&style->checkedNormal,   &style->checkedHover,   &style->checkedPressed,
                                     &style->uncheckedNormal, &style->uncheckedHover, &style->uncheckedPressed,
                                     &style->checkedDisabled, &style->uncheckedDisabled};
    for (int k = 0; k < 8; ++k) {
        // An empty name keeps the image loaded earlier, so a later style can replace only some of
        // the states.
        if (fields[k]->empty()) continue;
        m_images[k] = QPixmap();
        m_images[k].load(SFQTGetSkinPath() + SFQTWideToQString(fields[k]->c_str()));
    }
    return 1;
}

void CSFQTRadioBox::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTRadioBox::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom count as inside, so left 0 and right 15 give a width of 16.
    MoveWindow(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTRadioBox::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

void CSFQTRadioBox::SetCheck(int check) {
    // Setting the check from code also clears the hover or press state, and it tells neither the
    // sink nor the parent.
    m_state = 0;
    m_checked = check != 0;
    update();
}

int CSFQTRadioBox::GetCheck() const { return m_checked ? 1 : 0; }

int CSFQTRadioBox::GetWindowTextW(wchar_t* buffer, int size) const {
    // Copies what fits, without a terminator.
    if (buffer == nullptr || size <= 0) return 0;
    const std::wstring wide = text().toStdWString();
    const int count = static_cast<int>(std::min<size_t>(wide.size(), static_cast<size_t>(size)));
    std::copy_n(wide.data(), count, buffer);
    return count;
}

void CSFQTRadioBox::SetWindowTextW(const wchar_t* text) {
    setText(SFQTWideToQString(text));
    update();
}

void CSFQTRadioBox::SetBoldHeavy(int bold) {
    // Starts from the widget's current font so its other settings survive; only the weight
    // changes.
    m_font = font();
    m_font.setWeight(bold != 0 ? QFont::Bold : QFont::Normal);
    setFont(m_font);
    update();
}

void CSFQTRadioBox::SetTextColor(DWORD colour) {
    m_textColor = SFQTColorFromRGB(colour);
    update();
}

void CSFQTRadioBox::SetTextOffset(int offset) {
    m_textOffset = offset;
    update();
}

void CSFQTRadioBox::SetTextAlign(DWORD align) {
    // Bit 1 of align chooses a second base set of flags, and bit 2 adds one more flag; all other
    // bits are ignored. paintEvent uses these flags both to measure the text and to draw it.
    m_textFlags = 0x180;
    if (align & 1u) m_textFlags = 0x184;
    if (align & 2u) m_textFlags |= 2;
}

void CSFQTRadioBox::GetRadioClientRect(tagRECT* out) {
    // Inclusive at the far edge: from 0,0 to width-1,height-1.
    if (out != nullptr) *out = tagRECT{0, 0, width() - 1, height() - 1};
}

void CSFQTRadioBox::GetRadioWindowRect(tagRECT* out) {
    if (out == nullptr) return;
    // Screen positions of the first and last pixel, so right and bottom are inclusive, as in the
    // client rect.
    const QPoint a = mapToGlobal(QPoint(0, 0));
    const QPoint b = mapToGlobal(QPoint(width() - 1, height() - 1));
    *out = tagRECT{a.x(), a.y(), b.x(), b.y()};
}

void CSFQTRadioBox::SetImageInfo(void*, void*) {}

void CSFQTRadioBox::SetBkColor(DWORD checked, DWORD unchecked) {
    m_checkedBackground = SFQTColorFromRGB(checked);
    m_uncheckedBackground = SFQTColorFromRGB(unchecked);
    update();
}

void CSFQTRadioBox::SetBkRect(bool full) { m_fullBackground = full; }

void CSFQTRadioBox::SetTooltipEnable(int) {}

void CSFQTRadioBox::SetToolTipText(const wchar_t* text) { setToolTip(SFQTWideToQString(text)); }

int CSFQTRadioBox::IsWindowVisible() { return isVisible() ? 1 : 0; }

int CSFQTRadioBox::IsWindow() { return 1; }

void CSFQTRadioBox::SetEnabled(int enable) {
    setEnabled(enable != 0);
    // Enabling sets text colour 0 and returns a box that painting marked disabled (state 3) to
    // normal. Disabling sets a fixed other colour.
    if (enable != 0) {
        SetTextColor(0);
        if (m_state == 3) m_state = 0;
    } else {
        SetTextColor(0xBCBCBC);
    }
}

void CSFQTRadioBox::EnableAnimation(int enable) { m_animation = enable; }

void CSFQTRadioBox::SetExpendBGImge(int expand) { m_tile = expand; }

void CSFQTRadioBox::SetIconAlign(DWORD align) { m_iconAlign = static_cast<int32_t>(align); }

// This is the property the fade animation drives; repaint draws at the new opacity at once.
void CSFQTRadioBox::setPicTransparence(float value) {
    m_picTransparence = value;
    repaint();
}

void CSFQTRadioBox::OnClicked(bool checked, QPoint point) {
    // The sink hears first, with the point in the box's own coordinates. The parent then gets a
    // custom event that carries the box id.
    if (m_pSink != nullptr) m_pSink->RADIO_OnClicked(checked ? 1 : 0, m_id, tagPOINT{point.x(), point.y()});
    if (QWidget* parent = parentWidget()) {
        CSFCustomEvent event(273, 0, nullptr, m_id);
        QCoreApplication::sendEvent(parent, &event);
    }
}

void CSFQTRadioBox::OnAnimationPicTransFinished() {
    // The pointer is cleared only when the animation that finished is the current one. StartFade's
    // DeleteWhenStopped frees each animation.
    if (sender() == m_fade) m_fade = nullptr;
}

void CSFQTRadioBox::StartFade() {
    if (m_animation == 0) return;
    // A running fade is kept only while the box is disabled. Otherwise a new animation starts and
    // m_fade points to it.
    if (m_fade != nullptr && m_fade->state() == QAbstractAnimation::Running && !isEnabled()) return;
    m_fade = new QPropertyAnimation(this, "picTransparence", this);
    connect(m_fade, &QPropertyAnimation::finished, this, &CSFQTRadioBox::OnAnimationPicTransFinished);
    m_fade->setDuration(300);
    // Opacity goes from 1 down to 0.5 and back to 1 over 300 ms, so the image dips and returns to
    // full.
    m_fade->setKeyValueAt(0.0, 1.0);
    m_fade->setKeyValueAt(0.5, 0.5);
    m_fade->setKeyValueAt(1.0, 1.0);
    m_fade->setEasingCurve(QEasingCurve::OutInBack);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void CSFQTRadioBox::enterEvent(QEnterEvent* event) {
    m_state = 1;
    StartFade();
    QRadioButton::enterEvent(event);
    update();
}

void CSFQTRadioBox::leaveEvent(QEvent* event) {
    m_state = 0;
    QRadioButton::leaveEvent(event);
    update();
}

void CSFQTRadioBox::mousePressEvent(QMouseEvent* event) {
    m_state = 2;
    update();
    QRadioButton::mousePressEvent(event);
}

void CSFQTRadioBox::mouseReleaseEvent(QMouseEvent* event) {
    m_state = 0;
    const QPoint point = event->position().toPoint();
    // A release outside the box, for example after dragging off it, changes nothing and tells no
    // one.
    if (rect().contains(point)) {
        m_checked = !m_checked;
        OnClicked(m_checked, point);
    }
    QRadioButton::mouseReleaseEvent(event);
    update();
    StartFade();
}

// The double-click event itself is swallowed. The release that follows it still toggles the box.
void CSFQTRadioBox::mouseDoubleClickEvent(QMouseEvent*) {}

void CSFQTRadioBox::paintEvent(QPaintEvent* event) {
    // The disabled state stays after the box is enabled again, until SetEnabled, a leave, a press,
    // a release or SetCheck resets it.
    if (!isEnabled()) m_state = 3;
    // Maps the state into SetSkin's table: checked and hovered uses index 1, unchecked and
    // disabled uses index 7.
    static constexpr int kChecked[4] = {0, 1, 2, 6};
    static constexpr int kUnchecked[4] = {3, 4, 5, 7};
    const int state = std::clamp(m_state, 0, 3);
    const QPixmap& image = m_images[m_checked ? kChecked[state] : kUnchecked[state]];
    if (image.isNull()) {
        QRadioButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setOpacity(m_picTransparence);
    const int W = width();
    const int H = height();
    QRect imageRect(QPoint(0, 0), image.size());
    // The image sits at the left, centred vertically: a 16-pixel image in a 30-pixel box starts at
    // y 7.
    imageRect.translate(0, (H - image.height()) / 2);

    const QColor& background = m_checked ? m_checkedBackground : m_uncheckedBackground;
    if (background.isValid()) {
        if (m_fullBackground)
            painter.fillRect(rect(), background);
        else
            painter.fillRect(QRect(QPoint(imageRect.right(), 2), QPoint(W - 2, H - 3)), background);
    }
    painter.setPen(m_textColor.isValid() ? m_textColor : QColor(Qt::black));
    painter.setFont(m_font);

    if (m_tile == 1) {
        // Drawn while the image fits; the text follows the first place not drawn.
        while (true) {
            painter.drawPixmap(imageRect.topLeft(), image);
            imageRect.translate(image.width(), 0);
            // With W 100 and a 16-wide image, copies land at 0, 16, 32, 48, 64 and 80. The next
            // rect spans 96..111, and 111 is not below 99, so drawing stops and the text starts at
            // 113 plus the offset.
            if (!(imageRect.right() < W - 1)) break;
        }
    } else {
        if (m_iconAlign == 1) {
            const int b = painter.fontMetrics().boundingRect(rect(), m_textFlags, text()).width();
            // Centres the image and the text together. With W 100, offset 0, a 16-wide image and
            // 40-wide text, left is (100-0-16-40-2)/2 = 21, and the text then starts at 38.
            imageRect.moveLeft((W - m_textOffset - image.width() - b - 2) / 2);
        }
        painter.drawPixmap(imageRect.topLeft(), image);
    }
    QRect textRect = rect();
    // The text starts two pixels past the image's last column, plus the offset.
    textRect.setLeft(m_textOffset + imageRect.right() + 2);
    painter.drawText(textRect, m_textFlags, text());
}
