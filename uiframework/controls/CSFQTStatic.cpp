/*
 * Implements CSFStatic on a QLabel that paints itself. paintEvent fills the background when
 * m_fillBackground is 1, applies the font built from m_bold and m_pixelSize, and draws the text
 * with m_textFlags from m_textOffset, so QLabel's own alignment and wrap settings do not shape the
 * drawing. Most setters store their value and repaint, while Create and SetStaticText also resize
 * the label through FitToText.
 */
#include "controls/CSFQTStatic.h"

#include <QFontMetrics>
#include <QPainter>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"

namespace {
constexpr DWORD kWsVisible = 0x10000000;

// Windows DrawText flags.
constexpr UINT kDtCenter = 0x1;
constexpr UINT kDtRight = 0x2;
constexpr UINT kDtVCenter = 0x4;
constexpr UINT kDtWordBreak = 0x10;
constexpr UINT kDtSingleLine = 0x20;
}  // namespace

CSFQTStatic::CSFQTStatic(ISFStaticEvent* sink) : QLabel(nullptr), CSFStatic(sink) {}

QFont CSFQTStatic::ControlFont() const {
    QFont f = font();
    f.setWeight(m_bold != 0 ? QFont::Bold : QFont::Normal);
    f.setPixelSize(m_pixelSize);
    return f;
}

void CSFQTStatic::FitToText(const QRect& r, const QFont& f) {
    // The box is measured with the same flags used for drawing, so wrapping flags change the
    // measured height.
    const QRect bound = QFontMetrics(f).boundingRect(r, static_cast<int>(m_textFlags), text());
    setGeometry(r.left(), r.top(), std::max(bound.width(), r.width()), std::max(bound.height(), r.height()));
}

int CSFQTStatic::Create(const wchar_t* text, DWORD style, const tagRECT& rect, void* parent, UINT id) {
    setParent(static_cast<QWidget*>(parent));
    setText(SFQTWideToQString(text));
    FitToText(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), ControlFont());
    setVisible((style & kWsVisible) != 0);
    m_id = static_cast<int32_t>(id);
    return 1;
}

void CSFQTStatic::ShowWindow(int show) { setVisible(show != 0); }

// Unlike the other controls, the static takes its rectangle's right and bottom as exclusive.
void CSFQTStatic::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    setGeometry(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

void CSFQTStatic::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

int CSFQTStatic::GetStaticText(wchar_t* buffer, int size) const {
    SFQTCopyWideText(text(), buffer, size);
    return 0;
}

void CSFQTStatic::SetStaticText(const wchar_t* text) {
    setText(SFQTWideToQString(text));
    // font() becomes ControlFont() only once paintEvent has run, so before the first paint this
    // measures with the label's inherited font, not the configured size and weight.
    FitToText(geometry(), font());
}

void CSFQTStatic::SetTextAlignFlag(UINT flags) {
    UINT qt = 0;
    // Right wins over centre, and no horizontal flag means left; without DT_VCENTER the text sits
    // at the top. Example: 0x25 (centre, vertical centre, single line) gives AlignHCenter |
    // AlignVCenter | TextSingleLine.
    if (flags & kDtRight)
        qt = Qt::AlignRight;
    else if (flags & kDtCenter)
        qt = Qt::AlignHCenter;
    else
        qt = Qt::AlignLeft;
    if (flags & kDtVCenter) qt |= Qt::AlignVCenter;
    if (flags & kDtWordBreak) {
        qt &= ~static_cast<UINT>(Qt::TextSingleLine);
        qt |= Qt::TextWordWrap | Qt::TextDontClip;
    }
    // Single line is applied last, so it wins when word break is also given.
    if (flags & kDtSingleLine) {
        qt &= ~static_cast<UINT>(Qt::TextWordWrap);
        qt |= Qt::TextSingleLine;
    }
    // Replaces every flag, including wrap bits set by SetWordWrap or SetWrapAnywhere.
    m_textFlags = qt;
    repaint();
}

void CSFQTStatic::SetTextColor(UINT colour) {
    m_textColour = SFQTColorFromRGB(colour);
    repaint();
}

void CSFQTStatic::SetTextBold(int bold) {
    m_bold = bold;
    repaint();
}

void CSFQTStatic::GetTextSize(int& width, int& height) {
    width = this->width();
    height = this->height();
}

void CSFQTStatic::SetBgColor(UINT colour, int on) {
    m_fillBackground = on;
    m_bgColour = SFQTColorFromRGB(colour);
    repaint();
}

void CSFQTStatic::SetTextSize(int size) {
    // A size of zero or less keeps the drawing size, but the style sheet is set with the given
    // size in every case.
    if (size > 0) m_pixelSize = size;
    setStyleSheet(QStringLiteral("QLabel {font-size:%1px;}").arg(size));
}

void CSFQTStatic::GetStaticCtrolPos(tagRECT& out) {
    const QRect g = geometry();
    // QRect's right() and bottom() are inclusive: x 10 with width 50 gives right 59.
    out = tagRECT{g.left(), g.top(), g.right(), g.bottom()};
}

void CSFQTStatic::SetTextOffset(int offset) {
    m_textOffset = offset;
    repaint();
}

void CSFQTStatic::SetWordWrap(int wrap) {
    m_wordWrap = wrap;
    if (wrap != 0)
        m_textFlags |= Qt::TextWordWrap;
    else
        m_textFlags &= ~static_cast<UINT>(Qt::TextWordWrap);
    setWordWrap(wrap != 0);
}

void CSFQTStatic::SetWrapAnywhere(int wrap) {
    // There is no repaint here: the flag takes effect on the next paint.
    m_wrapAnywhere = wrap;
    if (wrap != 0)
        m_textFlags |= Qt::TextWrapAnywhere;
    else
        m_textFlags &= ~static_cast<UINT>(Qt::TextWrapAnywhere);
}

void CSFQTStatic::SetToolTipText(const wchar_t* text) { setToolTip(SFQTWideToQString(text)); }

tagRECT CSFQTStatic::GetGeometry() {
    const QRect g = geometry();
    return tagRECT{g.left(), g.top(), g.right(), g.bottom()};
}

void CSFQTStatic::EnableWindow(int enable) {
    setEnabled(enable != 0);
    // Overrides any colour set before, and enabling again sets black, not the earlier colour.
    SetTextColor(enable != 0 ? 0x000000u : 0xBCBCBCu);
}

void CSFQTStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only a value of exactly 1 fills.
    if (m_fillBackground == 1) painter.fillRect(rect(), m_bgColour);
    setFont(ControlFont());
    painter.setFont(font());
    painter.setPen(m_textColour.isValid() ? m_textColour : QColor(Qt::black));
    QRect textRect = rect();
    // rect() starts at 0, so the offset is the text's left edge in pixels.
    textRect.setLeft(m_textOffset);
    painter.drawText(textRect, static_cast<int>(m_textFlags), text());
}
