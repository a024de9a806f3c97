/*
 * Implements the combo box on a QComboBox with a private QCommonStyle. SetSkin loads one image and
 * up to seven piece rectangles. paintEvent scales the piece chosen by PaintedPiece over the whole
 * control and draws the current text. The mouse, focus and popup handlers track m_state and
 * m_popup. m_popup, together with the popup's estimated height against the primary screen, decides
 * the piece. Every list operation runs under a SilentChange, which keeps OnSelectChanged
 * disconnected for its lifetime.
 */
#include "controls/CSFQTComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommonStyle>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"
#include "support/SFQTWidgetStyle.h"

namespace {
// Tested as a bit of the Create style word; when it is clear the box starts hidden.
constexpr DWORD kWsVisible = 0x10000000;
// Row height in pixels, used for the spacer icon in AddString and for the popup fit estimate in
// PaintedPiece.
constexpr int kRowHeight = 25;

// Index of each piece's mode word in the record: the words of the two popup pieces
// come in the other order than their rectangles.
constexpr int kModeField[CSFQTComboBox::PieceCount] = {0, 1, 3, 2, 4, 5, 6};
}  // namespace

// Keeps the list changes of the operations below from reaching the sink: only choices
// the user makes are reported.
class CSFQTComboBox::SilentChange {
public:
    // Instances must not overlap: the first one to end reconnects the slot, and the next one to
    // end connects it a second time.
    explicit SilentChange(CSFQTComboBox* combo) : m_combo(combo) {
        disconnect(m_combo, &QComboBox::currentIndexChanged, m_combo, &CSFQTComboBox::OnSelectChanged);
    }
    ~SilentChange() { connect(m_combo, &QComboBox::currentIndexChanged, m_combo, &CSFQTComboBox::OnSelectChanged); }
    SilentChange(const SilentChange&) = delete;
    SilentChange& operator=(const SilentChange&) = delete;

private:
    CSFQTComboBox* m_combo;
};

CSFQTComboBox::CSFQTComboBox(ISFComboBoxEvent* sink) : QComboBox(nullptr), CSFComboBox(sink) {
    m_ownStyle = new QCommonStyle;
    setStyle(m_ownStyle);
    setFrame(false);
    view()->viewport()->setFocusPolicy(Qt::NoFocus);
    connect(this, &QComboBox::currentIndexChanged, this, &CSFQTComboBox::OnSelectChanged);
}

CSFQTComboBox::~CSFQTComboBox() { SFQTRetireWidgetStyle(m_ownStyle); }

// The style word is read only for the visibility bit. Right and bottom are exclusive here, unlike
// MoveWindow(tagRECT*), which adds 1. Always returns 1.
int CSFQTComboBox::Create(DWORD style, const tagRECT& rect, void* parent, UINT id) {
    setParent(static_cast<QWidget*>(parent));
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_id = static_cast<int32_t>(id);
    setVisible((style & kWsVisible) != 0);
    return 1;
}

int CSFQTComboBox::SetSkin(ImageComboBoxStyle* style) {
    // Returns 0 and loads nothing when no style is given or SetOriginStyle(1) came earlier, so
    // SetOriginStyle must be called first to take effect.
    if (style == nullptr || m_plainStyle == 1) return 0;
    m_image = QPixmap(SFQTGetSkinPath() + SFQTWideToQString(style->image.c_str()));
    for (int p = 0; p < PieceCount; ++p) {
        const std::wstring& text = style->pieceRects[p];
        // A piece whose rectangle text is empty keeps its earlier rectangle, present flag and
        // mode.
        if (text.empty()) continue;
        // x,y,w,h cut as the inclusive rectangle (x, y)-(x + w, y + h): skins are drawn for that rule.
        const tagRECT r = SFQTParseRectExclusive(text.c_str());
        PieceRect& piece = m_pieces[static_cast<size_t>(p)];
        piece.rect = QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
        piece.present = 1;
        // Mode words match exactly: PopupDown, piece 2, reads pieceModes[3] through kModeField,
        // and only the text stretch sets the flag.
        piece.stretch = style->pieceModes[kModeField[p]] == L"stretch" ? 1 : 0;
    }
    // The sheet is applied on every accepted SetSkin, even when no piece was given.
    setStyleSheet(QStringLiteral("QComboBox {subcontrol-position: bottom;}"
                                 "QComboBox QAbstractItemView {border: 1px solid gray;border-top-width: 0px;"
                                 "outline:0px;border-radius:3px;"
                                 "background-color: rgb(237,239,245);"
                                 "selection-background-color: rgb(112,178,255);"
                                 "subcontrol-origin: content;"
                                 "background-clip:content;"
                                 "position: absolute;}"
                                 "QComboBox QAbstractItemView::item:selected {Background: rgba(255,0,0,50%);}"));
    update();
    return 1;
}

void CSFQTComboBox::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTComboBox::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // Right and bottom count as inclusive here: left 0 and right 99 give width 100.
    MoveWindow(rect->left, rect->top, rect->right - rect->left + 1, rect->bottom - rect->top + 1);
}

void CSFQTComboBox::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

int CSFQTComboBox::AddString(const wchar_t* text) {
    // Silenced because the first item added to an empty box becomes current.
    SilentChange silent(this);
    setIconSize(QSize(1, kRowHeight));
    // The transparent 1x25 icon makes each row at least kRowHeight tall, which PaintedPiece's
    // estimate assumes.
    QPixmap spacer(1, kRowHeight);
    spacer.fill(Qt::transparent);
    addItem(QIcon(spacer), SFQTWideToQString(text));
    return count() - 1;
}

int CSFQTComboBox::DeleteString(UINT index) {
    // The unsigned compare also rejects negative indexes that come through the cast. On success
    // the method returns the remaining count.
    if (index >= static_cast<UINT>(count())) return -1;
    SilentChange silent(this);
    removeItem(static_cast<int>(index));
    return count();
}

int CSFQTComboBox::GetLBText(int index, wchar_t* buffer, int size) const {
    if (index < 0 || index >= count()) return -1;
    return SFQTCopyWideText(itemText(index), buffer, size);
}

int CSFQTComboBox::SetCurSel(int index) {
    // Returns the new index, or -1 when out of range, so -1 cannot clear the selection.
    if (index < 0 || index >= count()) return -1;
    SilentChange silent(this);
    setCurrentIndex(index);
    return currentIndex();
}

void CSFQTComboBox::Clear() {
    SilentChange silent(this);
    clear();
}

void CSFQTComboBox::ResetContent() {
    // Deleting from the last index down keeps every remaining index valid, and each deletion is
    // silent.
    for (int i = count() - 1; i >= 0; --i) DeleteString(static_cast<UINT>(i));
}

void CSFQTComboBox::OnSelectChanged(int nIndex) {
    if (m_pSink != nullptr) m_pSink->SelectChanged(m_id, nIndex);
}

void CSFQTComboBox::SetState(int32_t state) {
    if (m_state == state) return;
    m_state = state;
    repaint();
}

// True while the popup list's window is the active window.
bool CSFQTComboBox::PopupIsActive() const { return view()->window() == QApplication::activeWindow(); }

void CSFQTComboBox::showPopup() {
    QComboBox::showPopup();
    // The pressed state and m_popup feed PaintedPiece and paintEvent.
    SetState(StatePressed);
    m_popup = 1;
}

void CSFQTComboBox::hidePopup() {
    QComboBox::hidePopup();
    SetState(StateNormal);
    m_popup = 0;
}

void CSFQTComboBox::mousePressEvent(QMouseEvent* event) {
    // Sets the state and repaints even when it is unchanged, unlike SetState.
    m_state = StatePressed;
    repaint();
    QComboBox::mousePressEvent(event);
}

void CSFQTComboBox::mouseReleaseEvent(QMouseEvent* event) {
    m_state = StateNormal;
    repaint();
    QComboBox::mouseReleaseEvent(event);
}

void CSFQTComboBox::enterEvent(QEnterEvent* event) {
    // While the popup holds activation, entering and leaving keep the pressed look.
    if (!PopupIsActive()) SetState(StateHover);
    QComboBox::enterEvent(event);
}

void CSFQTComboBox::leaveEvent(QEvent* event) {
    if (!PopupIsActive()) {
        if (m_state != StateNormal) m_state = StateNormal;
        qDebug("leave");
        repaint();
    }
    QComboBox::leaveEvent(event);
}

void CSFQTComboBox::focusInEvent(QFocusEvent* event) {
    // Gaining focus resets to normal and clears the popup flag.
    SetState(StateNormal);
    m_popup = 0;
    QComboBox::focusInEvent(event);
}

// The wheel never changes the selection.
void CSFQTComboBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

int CSFQTComboBox::PaintedPiece() const {
    if (m_plainStyle == 1) return -1;
    if (m_popup == 0) return Normal;
    // Returns only -1, Normal, PopupDown or PopupUp. Example: 30 items with 10 visible need 250
    // px. A box at global y 700 that is 25 tall reaches 975, so a screen whose bottom is 1079
    // gives PopupDown. Without a primary screen the bottom is taken as 0.
    const int rows = std::min(count(), maxVisibleItems());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenBottom = screen != nullptr ? screen->geometry().bottom() : 0;
    const bool fitsBelow = rows * kRowHeight + mapToGlobal(QPoint(0, 0)).y() + height() <= screenBottom;
    return fitsBelow ? PopupDown : PopupUp;
}

void CSFQTComboBox::paintEvent(QPaintEvent* event) {
    const int piece = PaintedPiece();
    if (piece < 0) {
        QComboBox::paintEvent(event);
        return;
    }
    // m_state is derived again from m_popup on every skinned paint.
    m_state = m_popup != 0 ? StatePressed : StateNormal;
    QPainter painter(this);
    const PieceRect& source = m_pieces[static_cast<size_t>(piece)];
    // The source piece is scaled onto the whole control; with no image or an absent piece only the
    // text is drawn.
    if (!m_image.isNull() && source.present != 0) painter.drawPixmap(rect(), m_image, source.rect);
    QRect textRect = rect();
    // A square as wide as the control is tall stays clear for the arrow: at 150x25 the text is
    // centered in x 0 to 124.
    textRect.setRight(textRect.right() - height());
    painter.drawText(textRect, Qt::AlignCenter, currentText());
}
