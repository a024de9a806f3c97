/*
 * Hosts a grid of video panes laid out by m_layout, whose cells are rectangles keyed by position
 * from 0, and paints that layout's splitters. m_panes maps each position to a pane. A drag can
 * swap two panes' positions, so calls taking an id scan the map, while calls taking an index look
 * it up directly. In mode 0 the window creates panes and a row of hover buttons, frames the
 * focused pane, and handles panning, band selection and pane exchange. Any other mode has no panes
 * and edits the layout by hovering and toggling splitters. Layout changes, clicks and focus moves
 * are reported to the sink.
 */
#include "media/CSFQTVideoWindow.h"

#include <cstring>
#include <cwchar>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "controls/CSFQTButton.h"
#include "controls/CSFQTRadioBox.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTWideText.h"
#include "media/CSFQTVideoWindowPlayWnd.h"
#include "media/CSFQTVideoWindowSubWnd.h"

namespace {
constexpr int32_t kCloseId = 1000;
constexpr int32_t kSnapId = 1001;
constexpr int32_t kRecordId = 1002;
constexpr int32_t kPropertyId = 1003;

// Builds a rectangle from inclusive corners: Corners(0, 0, 9, 9) is 10 by 10.
QRect Corners(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

QRegion RegionOf(const std::map<int32_t, QRect>& rects) {
    QRegion region;
    for (const auto& entry : rects) region += entry.second;
    return region;
}

// A line of width t centred in the band, across its whole length.
QRect CentredLine(const QRect& band, bool vertical, int32_t t) {
    if (vertical) {
        // Example: a band from x 10 to 20 with t 3 gives 10 + (10 - 2) / 2 = 14, so the line
        // covers 14 to 16.
        const int32_t x1 = band.left() + (band.right() - band.left() - (t - 1)) / 2;
        return Corners(x1, band.top(), x1 + t - 1, band.bottom());
    }
    const int32_t y1 = band.top() + (band.bottom() - band.top() - (t - 1)) / 2;
    return Corners(band.left(), y1, band.right(), y1 + t - 1);
}
}  // namespace

CSFQTVideoWindow::CSFQTVideoWindow(int32_t mode, ISFVideoWindowEvent* sink, int32_t capacityRows,
                                   int32_t capacityColumns)
    : QWidget(nullptr),
      CSFVideoWindow(sink),
      m_mode(mode),
      m_capacityRows(std::max(0, capacityRows)),
      m_capacityColumns(std::max(0, capacityColumns)) {
    // Resizes emit LayoutChanged, and this connection forwards it to the sink.
    connect(this, &CSFQTVideoWindow::LayoutChanged, this, &CSFQTVideoWindow::CastLayoutChangedEvent);
    // Move events must arrive without a button held, because splitter hover and the pane buttons
    // depend on them.
    setMouseTracking(true);
}

CSFQTVideoWindow::~CSFQTVideoWindow() = default;

CSFQTVideoWindowSubWnd* CSFQTVideoWindow::PaneAtPosition(int32_t position) const {
    const auto found = m_panes.find(position);
    return found == m_panes.end() ? nullptr : found->second;
}

const QRect* CSFQTVideoWindow::CellOf(int32_t position) const {
    const auto& cells = m_layout.Cells();
    const auto found = cells.find(position);
    return found == cells.end() ? nullptr : &found->second;
}

// Map order makes the lowest visible position win where cells overlap. -1 means no pane.
int32_t CSFQTVideoWindow::PaneUnder(const QPoint& point) const {
    for (const auto& [position, pane] : m_panes) {
        const QRect* cell = CellOf(position);
        if (pane->isVisibleTo(this) && cell != nullptr && cell->contains(point)) return position;
    }
    return -1;
}

int CSFQTVideoWindow::Create(const wchar_t* text, const tagRECT& rc, void* parent, UINT id) {
    setParent(static_cast<QWidget*>(parent));
    const QRect r = Corners(rc.left, rc.top, rc.right, rc.bottom);
    const QSize size(rc.right - rc.left, rc.bottom - rc.top);
    // The reference size is the exclusive width and height: right - left by bottom - top.
    if (m_layout.GetReferenceSize() != size) m_layout.SetReferenceSize(size.width(), size.height());
    setWindowTitle(SFQTWideToQString(text));
    setGeometry(r);
    m_controlId = static_cast<int32_t>(id);
    m_recordMarks.clear();
    // Only mode 0 gets buttons and panes. The buttons take the size and pictures stored by an
    // earlier SetSkin.
    if (m_mode != 0) return 1;

    const tagRECT buttonRect{0, 0, m_buttonWidth - 1, m_buttonHeight - 1};
    const auto makeButton = [&](std::unique_ptr<CSFQTButton>& button, int32_t buttonId, ImageButtonStyle& style) {
        button = std::make_unique<CSFQTButton>(nullptr);
        button->Create(L"", 0, buttonRect, this, buttonId);
        button->SetSkin(&style);
        button->hide();
        // eventFilter swallows double-clicks on each control.
        button->installEventFilter(this);
    };
    makeButton(m_close, kCloseId, m_closeStyle);
    makeButton(m_snap, kSnapId, m_snapStyle);
    m_record = std::make_unique<CSFQTRadioBox>(this);
    m_record->Create(L"", 0, buttonRect, this, kRecordId);
    m_record->SetSkin(&m_recordStyle);
    m_record->hide();
    m_record->installEventFilter(this);
    makeButton(m_property, kPropertyId, m_propertyStyle);
    connect(m_close.get(), &QPushButton::clicked, this, &CSFQTVideoWindow::OnBnClickedVideoClose);
    connect(m_snap.get(), &QPushButton::clicked, this, &CSFQTVideoWindow::OnBnClickedVideoSnap);
    connect(m_property.get(), &QPushButton::clicked, this, &CSFQTVideoWindow::OnBnClickedVideoProperty);

    // Panes are made for the full capacity of rows times columns, each floored at zero. Panes
    // without a cell in the current layout stay hidden until SetLayout places them.
    const int32_t capacity = m_capacityRows * m_capacityColumns;
    for (int32_t p = 0; p < capacity; ++p) {
        auto* pane = new CSFQTVideoWindowSubWnd();
        pane->Create(L"", r, this, p, 4, 3);
        pane->SetColor(m_colours[0]);
        if (const QRect* cell = CellOf(p)) {
            pane->MoveWindow(*cell);
            pane->show();
        } else {
            pane->hide();
        }
        m_panes[p] = pane;
    }
    return 1;
}

int CSFQTVideoWindow::SetSkin(ImageVideoWindowStyle* style) {
    if (style == nullptr) return 0;
    // String indexes: 0 is the logo file under the skin path; 1 to 12 are the button pictures and
    // size (mode 0 only); 13 to 18 are six colours; 19 and 20 are the solid and dashed splitter
    // widths, read as decimal.
    const auto& s = style->strings;
    m_logo = QPixmap();
    m_logo.load(SFQTGetSkinPath() + SFQTWideToQString(s[0].c_str()));
    // Colour use: 0 for background, 1 and 2 for solid splitters plain and hovered, 3 and 4 for
    // dashed ones plain and hovered, 5 for the focus frame.
    for (int i = 0; i < 6; ++i) m_colours[i] = SFQTParseColor(s[13 + i].c_str());
    m_lineWidth = static_cast<int32_t>(std::wcstol(s[19].c_str(), nullptr, 10));
    m_dashWidth = static_cast<int32_t>(std::wcstol(s[20].c_str(), nullptr, 10));
    m_maxZoomWidth = style->maxZoomWidth;
    m_maxZoomHeight = style->maxZoomHeight;
    if (m_mode == 0) {
        m_closeStyle.normal = s[1];
        m_closeStyle.hover = s[2];
        m_closeStyle.pressed = s[3];
        m_snapStyle.normal = s[4];
        m_snapStyle.hover = s[5];
        m_snapStyle.pressed = s[6];
        m_propertyStyle.normal = s[7];
        m_propertyStyle.pressed = s[8];
        m_propertyStyle.hover = s[9];
        // The record box uses one picture in all checked states and one in all unchecked states.
        m_recordStyle.checkedNormal = m_recordStyle.checkedHover = m_recordStyle.checkedPressed =
            m_recordStyle.checkedDisabled = s[10];
        m_recordStyle.uncheckedNormal = m_recordStyle.uncheckedHover = m_recordStyle.uncheckedPressed =
            m_recordStyle.uncheckedDisabled = s[11];
        const QSize size = SFQTParseSize(s[12].c_str());
        m_buttonWidth = size.width();
        m_buttonHeight = size.height();
    }
    return 0;
}

void CSFQTVideoWindow::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTVideoWindow::MoveWindow(tagRECT* rect) {
    // The rect's right and bottom are exclusive, so one is taken off each for the inclusive
    // corners.
    if (rect != nullptr) setGeometry(Corners(rect->left, rect->top, rect->right - 1, rect->bottom - 1));
}

void CSFQTVideoWindow::MoveWindow(int x, int y, int w, int h) { setGeometry(Corners(x, y, x + w - 1, y + h - 1)); }

int CSFQTVideoWindow::SetRows(int rows) {
    // A zero from the layout means the count was refused: there is no notice and no repaint.
    if (m_layout.SetRowCount(rows) == 0) return 0;
    if (m_pSink != nullptr) m_pSink->OnLayoutChanged();
    update();
    return 1;
}

int CSFQTVideoWindow::SetColumns(int columns) {
    if (m_layout.SetColumnCount(columns) == 0) return 0;
    if (m_pSink != nullptr) m_pSink->OnLayoutChanged();
    update();
    return 1;
}

void CSFQTVideoWindow::SetSubWinProportion(int width, int height) {
    for (const auto& entry : m_panes) entry.second->SetProportion(width, height);
}

int CSFQTVideoWindow::SetLayout(const char* layout) {
    const int32_t oldCells = static_cast<int32_t>(m_layout.Cells().size());
    const QSize size = m_layout.GetReferenceSize();
    // A text the parser refuses leaves the layout in force; it is laid out again all the same.
    if (layout != nullptr) m_layout.ParseLayout(QString::fromUtf8(layout));
    // A zero return means the size was unchanged and nothing was rebuilt, so the parsed layout's
    // cells are rebuilt here.
    if (m_layout.SetReferenceSize(size.width(), size.height()) == 0) m_layout.RebuildCells();
    const int32_t newCells = static_cast<int32_t>(m_layout.Cells().size());
    if (m_mode == 0) {
        const int32_t capacity = static_cast<int32_t>(m_panes.size());
        // Cells run from position 0 without gaps, so the first position without a cell hides its
        // pane and ends the pass. Example: going from 9 cells to 4 places panes 0 to 3, hides 4
        // and stops; the next loop then hides 8 down to 4.
        for (int32_t p = 0; p < capacity; ++p) {
            CSFQTVideoWindowSubWnd* pane = PaneAtPosition(p);
            const QRect* cell = CellOf(p);
            if (cell == nullptr) {
                if (pane != nullptr) pane->hide();
                break;
            }
            if (pane != nullptr) {
                pane->MoveWindow(*cell);
                pane->show();
            }
        }
        for (int32_t p = oldCells - 1; p >= newCells; --p)
            if (CSFQTVideoWindowSubWnd* pane = PaneAtPosition(p)) pane->hide();
        // Focus falls back to the pane at position 0 when the focused position is gone.
        if (m_currentIndex >= newCells) SetFocusSubWin(GetSubWinID(0));
    }
    if (m_pSink != nullptr) m_pSink->OnLayoutChanged();
    update();
    return 1;
}

int CSFQTVideoWindow::GetLayout(char* buffer, int size) {
    QString text;
    m_layout.FormatLayout(text);
    const QByteArray bytes = text.toLatin1();
    // Copies Latin-1 text with its terminating zero, so a 3-character layout text needs a size of
    // at least 4. Otherwise nothing is written and 0 is returned.
    if (buffer == nullptr || size < bytes.size() + 1) return 0;
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return 1;
}

int CSFQTVideoWindow::SetDefaultLayout(DEFAULT_LAYOUT layout) {
    const char* text = CSFVideoWindow::GetDefaultLayout(layout);
    return text == nullptr ? 0 : SetLayout(text);
}

void* CSFQTVideoWindow::GetSubWinHandle(int index) {
    // Only positions inside the current layout give a handle. winId gives the native window of the
    // pane's play area.
    if (index < 0 || index >= static_cast<int>(m_layout.Cells().size())) return nullptr;
    CSFQTVideoWindowSubWnd* pane = PaneAtPosition(index);
    if (pane == nullptr) return nullptr;
    return reinterpret_cast<void*>(pane->GetPlayWnd()->winId());
}

// Returns -1 when the focused position lies beyond the layout's pane count.
int CSFQTVideoWindow::GetCurrentSubWinIndex() { return m_currentIndex < m_layout.PaneCount() ? m_currentIndex : -1; }

int CSFQTVideoWindow::GetSubWinID(int index) {
    CSFQTVideoWindowSubWnd* pane = PaneAtPosition(index);
    return m_mode != 0 || pane == nullptr ? -1 : pane->Id();
}

int CSFQTVideoWindow::GetSubWinIndexFromID(int id) {
    if (m_mode != 0) return -1;
    for (const auto& [position, pane] : m_panes)
        if (position < m_layout.PaneCount() && pane->Id() == id) return position;
    return -1;
}

int CSFQTVideoWindow::GetCurrentSubWinCount() { return static_cast<int>(m_layout.Cells().size()); }

void CSFQTVideoWindow::SetSubWinVideo(int index, int state) {
    if (m_mode != 0) return;
    if (CSFQTVideoWindowSubWnd* pane = PaneAtPosition(index)) pane->SetVideoState(state);
}

void CSFQTVideoWindow::SetSubWinVideoByID(int id, int state) {
    if (m_mode != 0) return;
    for (const auto& entry : m_panes) {
        if (entry.second->Id() != id) continue;
        entry.second->SetVideoState(state);
        return;
    }
}

// After SetActiveCheckMode(0) this reports left 0, top 0, right -1, bottom -1.
void CSFQTVideoWindow::GetFrameOSDRect(tagRECT& out) {
    out = tagRECT{m_osd.left(), m_osd.top(), m_osd.right(), m_osd.bottom()};
}

void CSFQTVideoWindow::SetSubWinRecordState(int id, int state) {
    // Marks are kept per id so the record box can show each pane's state when the buttons move
    // over it. The box itself takes the new state whichever pane it is over.
    if (state != 0)
        m_recordMarks[id] = 1;
    else
        m_recordMarks.erase(id);
    if (m_record != nullptr) m_record->SetCheck(state);
}

void CSFQTVideoWindow::ResetSubWinSizeToMin(int index) {
    if (CSFQTVideoWindowSubWnd* pane = index >= 0 ? PaneAtPosition(index) : nullptr) pane->GetPlayWnd()->ResetZoom();
}

void CSFQTVideoWindow::ResetSubWinSizeToMinByID(int id) {
    if (m_mode != 0) return;
    for (const auto& entry : m_panes) {
        if (entry.second->Id() != id) continue;
        entry.second->GetPlayWnd()->ResetZoom();
        return;
    }
}

int CSFQTVideoWindow::SetFocusSubWin(int id) {
    int32_t position = -1;
    for (const auto& [p, pane] : m_panes) {
        // A pane that is already focused, or lies beyond the pane count, is not chosen, and 0 is
        // returned.
        if (pane->Id() == id && p < m_layout.PaneCount() && p != m_currentIndex) {
            position = p;
            break;
        }
    }
    if (position < 0) return 0;
    // Read before the index changes. The sink gets the new id, then the old one, which is -1 when
    // nothing was focused.
    const int32_t oldId = GetSubWinID(m_currentIndex);
    const QRect* oldCell = CellOf(m_currentIndex);
    const QRect* newCell = CellOf(position);
    if (oldCell != nullptr && newCell != nullptr)
        update(oldCell->united(*newCell));
    else if (newCell != nullptr)
        update(*newCell);
    m_currentIndex = position;
    if (m_pSink != nullptr) m_pSink->OnFocusWndChanged(id, oldId);
    return 1;
}

void CSFQTVideoWindow::SetActiveCheckMode(int mode) {
    m_activeCheckMode = mode;
    if (mode == 0) m_osd = QRect(0, 0, 1, 1).adjusted(0, 0, -1, -1);  // (0, 0, 0, 0)
}

void CSFQTVideoWindow::SetUpdatesEnabled(int index, bool enable) {
    if (m_mode != 0) return;
    if (CSFQTVideoWindowSubWnd* pane = PaneAtPosition(index)) pane->GetPlayWnd()->SetUpdates(enable);
}

void CSFQTVideoWindow::SetFocus(int index) {
    setFocus(Qt::OtherFocusReason);
    if (m_mode != 0) return;
    if (CSFQTVideoWindowSubWnd* pane = PaneAtPosition(index)) {
        pane->TakeFocus();
        // Focusing a pane also turns off its play area's updates.
        pane->GetPlayWnd()->SetUpdates(false);
    }
}

int CSFQTVideoWindow::RenderSubWin(int id, unsigned char* data, RENDER_DATA_TYPE type, int width, int height) {
    for (const auto& entry : m_panes) {
        if (entry.second->Id() != id) continue;
        entry.second->GetPlayWnd()->RenderFrame(data, type, width, height);
        return 1;
    }
    return 0;
}

int32_t CSFQTVideoWindow::PaneUnderControl(const QWidget* control) const {
    // Without a sink nothing would receive the click, so -1 is returned. Otherwise the control's
    // top-left corner is used to find the pane cell it sits in.
    if (m_pSink == nullptr || control == nullptr) return -1;
    return PaneUnder(control->geometry().topLeft());
}

void CSFQTVideoWindow::OnBnClickedVideoClose() {
    const int32_t position = PaneUnderControl(m_close.get());
    if (position >= 0) m_pSink->OnBnClickedVideoClose(position, PaneAtPosition(position)->Id());
}

void CSFQTVideoWindow::OnBnClickedVideoSnap() {
    const int32_t position = PaneUnderControl(m_snap.get());
    if (position >= 0) m_pSink->OnBnClickedVideoSnap(position, PaneAtPosition(position)->Id());
}

void CSFQTVideoWindow::OnBnClickedVideoProperty() {
    const int32_t position = PaneUnderControl(m_property.get());
    if (position >= 0) m_pSink->OnBnClickedVideoProperty(position, PaneAtPosition(position)->Id());
}

void CSFQTVideoWindow::RADIO_OnClicked(int checked, int, tagPOINT) {
    if (m_pSink == nullptr || m_record == nullptr) return;
    const int32_t position = PaneUnder(m_record->geometry().topLeft());
    if (position < 0) return;
    const int32_t id = PaneAtPosition(position)->Id();
    if (checked != 0)
        m_recordMarks[id] = 1;
    else
        m_recordMarks.erase(id);
    m_pSink->OnBnClickedVideoRecord(position, id, checked);
}

void CSFQTVideoWindow::CastLayoutChangedEvent() {
    if (m_pSink != nullptr) m_pSink->OnLayoutChanged();
}

void CSFQTVideoWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_colours[0]);
    const auto& hover = m_layout.HoverSet();
    for (const auto& [id, info] : m_layout.Splitters()) {
        // Any bit of 0xFF0000 set in a splitter id draws it as a vertical line.
        const bool vertical = (id & 0xFF0000) != 0;
        const bool hovered = hover.count(id) != 0;
        // Active splitters are solid. Inactive ones are dashed in edit mode and not drawn at all
        // in mode 0.
        if (info.active != 0) {
            painter.fillRect(CentredLine(info.rect, vertical, m_lineWidth), m_colours[hovered ? 2 : 1]);
        } else if (m_mode != 0) {
            const QRect line = CentredLine(info.rect, vertical, m_dashWidth);
            const int32_t end = vertical ? line.bottom() : line.right();
            // Dashes are 6 pixels long, one every 11: on a line from 0 to 20 they cover 0 to 5 and
            // 11 to 16.
            for (int32_t a = vertical ? line.top() : line.left(); a <= end; a += 11) {
                const int32_t b = std::min(a + 5, end);
                const QRect dash = vertical ? Corners(line.left(), a, line.right(), b) : Corners(a, line.top(), b, line.bottom());
                painter.fillRect(dash, m_colours[hovered ? 4 : 3]);
            }
        }
    }
    if (m_mode == 0) {
        if (const QRect* cell = CellOf(m_currentIndex)) {
            painter.setBrush(m_colours[5]);
            // The cell, grown one pixel up and left, is filled with colour 5 by the brush and
            // outlined with the painter's pen.
            const QRect frame = cell->adjusted(-1, -1, 0, 0);
            painter.drawRects(&frame, 1);
        }
    }
}

void CSFQTVideoWindow::PlacePanes() {
    // Stops at the first position that lacks either a cell or a pane.
    for (int32_t p = 0;; ++p) {
        const QRect* cell = CellOf(p);
        CSFQTVideoWindowSubWnd* pane = PaneAtPosition(p);
        if (cell == nullptr || pane == nullptr) break;
        pane->MoveWindow(*cell);
        pane->show();
    }
}

void CSFQTVideoWindow::resizeEvent(QResizeEvent* event) {
    // A nonzero return means the reference size changed and the cells moved.
    if (m_layout.SetReferenceSize(width(), height()) != 0) {
        if (m_mode == 0) PlacePanes();
        update();
        emit LayoutChanged();
    }
    QWidget::resizeEvent(event);
}

void CSFQTVideoWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    // In drag mode the hand cursor closes on any left press, before the mode check.
    if (m_dragMode != 0) setCursor(Qt::ClosedHandCursor);
    if (m_mode != 0) return;
    m_pressedIndex = PaneUnder(point);
    m_leftDown = 1;
    // A press that misses a playing pane reports the zero point as its anchor.
    m_dragAnchor = QPoint();
    CSFQTVideoWindowSubWnd* pane = PaneAtPosition(m_pressedIndex);
    if (pane != nullptr && pane->IsPlaying() != 0) {
        if (m_dragMode != 0) m_dragAnchor = pane->GetPlayWnd()->mapFrom(this, point);
        // Band selection records its start in pane coordinates and sets the drag anchor to the
        // same point in play-area coordinates.
        if (m_activeCheckMode != 0 || m_frameZoomMode != 0) {
            m_bandAnchor = pane->mapFrom(this, point);
            m_dragAnchor = pane->GetPlayWnd()->mapFrom(this, point);
        }
    }
    if (m_pSink != nullptr) {
        tagPOINT anchor{m_dragAnchor.x(), m_dragAnchor.y()};
        m_pSink->VideoWidow_OnLButtonDown(m_pressedIndex, pane == nullptr ? -1 : pane->Id(), anchor);
    }
}

void CSFQTVideoWindow::FitWholePane(CSFQTVideoWindowSubWnd* pane) {
    // Gives the play area back its full pane, starting at the top, once the buttons leave.
    pane->GetPlayWnd()->MoveWindow(0, 0, pane->width() - 1, pane->height() - 1);
    if (m_pSink != nullptr) m_pSink->OnSubWinBoundChanged(pane->Id());
}

void CSFQTVideoWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_dragMode == 0)
        setCursor(Qt::ArrowCursor);
    else
        setCursor(m_leftDown != 0 ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    // Only edit mode changes the hover set. The old and new hover regions are repainted together,
    // so a splitter that lost hover is redrawn too.
    if (m_mode == 1) m_layout.HoverAt(point);
    const QRegion hovered = RegionOf(m_layout.HoverSet());
    if (hovered != m_hoverRegion) {
        update(m_hoverRegion + hovered);
        m_hoverRegion = hovered;
    }
    CSFQTVideoWindowSubWnd* focused = PaneAtPosition(m_currentIndex);
    // Panning applies only to the focused, playing pane the press started on. The area follows the
    // cursor, clamped so its left and top never pass right of or below the fitted rectangle's and
    // its right and bottom never move inside it, so a zoomed picture keeps covering the fitted
    // area.
    if (m_dragMode != 0 && m_leftDown != 0 && m_currentIndex == m_pressedIndex && focused != nullptr &&
        focused->IsPlaying() != 0) {
        CSFQTVideoWindowPlayWnd* area = focused->GetPlayWnd();
        const QPoint now = area->mapFrom(this, point);
        QRect g = area->geometry().translated(now - m_dragAnchor);
        const QRect& fitted = area->FittedRect();
        if (g.left() > fitted.left()) g.moveLeft(fitted.left());
        if (g.top() > fitted.top()) g.moveTop(fitted.top());
        if (g.right() < fitted.right() - 1) g.moveRight(fitted.right() - 1);
        if (g.bottom() < fitted.bottom() - 1) g.moveBottom(fitted.bottom() - 1);
        area->setGeometry(g);
    }
    CSFQTVideoWindowSubWnd* pressed = PaneAtPosition(m_pressedIndex);
    if (m_leftDown != 0 && (m_activeCheckMode != 0 || m_frameZoomMode != 0) && m_currentIndex == m_pressedIndex &&
        pressed != nullptr && pressed->IsPlaying() != 0) {
        CSFQTVideoWindowPlayWnd* area = pressed->GetPlayWnd();
        // The band runs from the press point to the cursor in pane coordinates. It is cut to the
        // given rectangle shrunk by one pixel on each side, then stored in play-area coordinates
        // as the OSD rectangle.
        const QRect band = QRect(m_bandAnchor, pressed->mapFrom(this, point)).normalized();
        const QRect inside = band & area->GivenRect().adjusted(1, 1, -1, -1);
        m_osd = inside.translated(-area->pos());
    }
    if (m_mode != 0) return;
    const int32_t position = PaneUnder(point);
    if (position < 0 || m_close == nullptr) return;
    CSFQTVideoWindowSubWnd* pane = PaneAtPosition(position);
    const QRect& cell = *CellOf(position);
    // A held left button, or buttons already shown at this cell's top right, leaves everything
    // unchanged.
    const bool alreadyHere = m_close->isVisible() && m_close->geometry().right() == cell.right() - 6 &&
                             m_close->geometry().top() == cell.top() + 3;
    if (m_leftDown != 0 || alreadyHere) return;
    QRect close = m_close->geometry();
    // Close sits 6 pixels in from the cell's right and 3 down. Snap and property follow to its
    // left, with gaps of 3.
    close.moveTopRight(QPoint(cell.right() - 6, cell.top() + 3));
    m_close->setGeometry(close);
    m_snap->setGeometry(close.translated(-(close.width() + 3), 0));
    m_property->setGeometry(m_snap->geometry().translated(-(close.width() + 3), 0));
    // With controls turned off, the buttons are moved but neither shown nor fitted.
    if (m_controlsVisible == 0) return;
    m_record->SetCheck(m_recordMarks.count(pane->Id()) != 0 ? 1 : 0);
    m_snap->show();
    m_close->show();
    m_property->show();
    for (QWidget* control : {static_cast<QWidget*>(m_close.get()), static_cast<QWidget*>(m_snap.get()),
                             static_cast<QWidget*>(m_property.get()), static_cast<QWidget*>(m_record.get())})
        control->raise();
    if (pane->IsPlaying() != 0) {
        // A playing pane's area gets a top of 24 instead of the 0 used by FitWholePane. The pane
        // the buttons left is fitted back below.
        pane->GetPlayWnd()->MoveWindow(0, 24, pane->width() - 1, pane->height() - 1);
        if (m_pSink != nullptr) m_pSink->OnSubWinBoundChanged(pane->Id());
    }
    if (m_controlsPane != nullptr && m_controlsPane != pane) FitWholePane(m_controlsPane);
    m_controlsPane = pane;
}

void CSFQTVideoWindow::HandleLeftRelease(const QPoint& point) {
    CSFQTVideoWindowSubWnd* pressed = PaneAtPosition(m_pressedIndex);
    if ((m_activeCheckMode != 0 || m_frameZoomMode != 0) && m_currentIndex == m_pressedIndex && pressed != nullptr &&
        pressed->IsPlaying() != 0) {
        CSFQTVideoWindowPlayWnd* area = pressed->GetPlayWnd();
        // The band is cut to the given rectangle. Frame zoom zooms to it and clears the OSD
        // rectangle; active check mode alone keeps the last band set while moving.
        const QRect band = QRect(m_bandAnchor, pressed->mapFrom(this, point)).normalized() & area->GivenRect();
        if (m_frameZoomMode != 0) {
            area->ZoomToRect(band.left(), band.top(), band.right(), band.bottom());
            m_osd = QRect(0, 0, 1, 1).adjusted(0, 0, -1, -1);
        }
    }
    if (m_mode != 0) return;
    const int32_t position = PaneUnder(point);
    CSFQTVideoWindowSubWnd* target = PaneAtPosition(position);
    if (m_pSink != nullptr) {
        // The sink gets the release point in the play area of the pane under it, or in window
        // coordinates when there is none.
        const QPoint local = target == nullptr ? point : target->GetPlayWnd()->mapFrom(this, point);
        tagPOINT at{local.x(), local.y()};
        m_pSink->VideoWidow_OnLButtonUp(position, target == nullptr ? -1 : target->Id(), at);
    }
    // Dropping on another pane swaps the two, but only when zoom and drag modes are off and
    // exchange is on. Each pane takes the other's cell and map entry.
    if (m_frameZoomMode == 0 && m_dragMode == 0 && m_exchangeEnabled != 0 && m_pressedIndex != -1 && position != -1 &&
        position != m_pressedIndex && pressed != nullptr && target != nullptr) {
        const QRect pressedCell = *CellOf(m_pressedIndex);
        const QRect targetCell = *CellOf(position);
        pressed->MoveWindow(targetCell);
        target->MoveWindow(pressedCell);
        m_panes[m_pressedIndex] = target;
        m_panes[position] = pressed;
        pressed->update();
        target->update();
        if (m_pSink != nullptr) {
            m_pSink->OnSubWndExchanged(pressed->Id(), target->Id());
            // The focused index stays, so focus changes hands when either end was focused.
            // Dropping onto the focused pane makes the dragged pane focused; dragging the focused
            // pane away focuses the one it swapped with.
            if (position == m_currentIndex)
                m_pSink->OnFocusWndChanged(pressed->Id(), target->Id());
            else if (m_pressedIndex == m_currentIndex)
                m_pSink->OnFocusWndChanged(target->Id(), pressed->Id());
        }
    } else if (position != -1 && position == m_pressedIndex && position != m_currentIndex) {
        const QRect* oldCell = CellOf(m_currentIndex);
        const QRect* newCell = CellOf(position);
        const auto repaintFrame = [this](const QRect& cell) {
            // Only the 2-pixel ring where the frame is drawn is repainted.
            update(QRegion(cell) - QRegion(cell.adjusted(2, 2, -2, -2)));
        };
        if (oldCell != nullptr) repaintFrame(*oldCell);
        if (newCell != nullptr) repaintFrame(*newCell);
        CSFQTVideoWindowSubWnd* old = PaneAtPosition(m_currentIndex);
        m_currentIndex = position;
        if (m_pSink != nullptr && old != nullptr) m_pSink->OnFocusWndChanged(target->Id(), old->Id());
    }
    // Cleared at every left release, so later moves match no pressed pane.
    m_pressedIndex = -1;
}

void CSFQTVideoWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (m_mode == 0)
            if (CSFQTVideoWindowSubWnd* pane = PaneAtPosition(PaneUnder(point))) pane->GetPlayWnd()->ResetZoom();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    if (m_dragMode != 0) setCursor(Qt::OpenHandCursor);
    // In edit mode a click toggles the hovered splitter. The change is announced before the
    // release is handled.
    if (m_mode == 1 && m_layout.ToggleHovered() != 0) {
        if (m_pSink != nullptr) m_pSink->OnLayoutChanged();
        update();
    }
    HandleLeftRelease(point);
    m_dragAnchor = QPoint();
    m_bandAnchor = QPoint();
    m_leftDown = 0;
}

void CSFQTVideoWindow::wheelEvent(QWheelEvent* event) {
    if (m_pSink == nullptr || m_mode != 0) return;
    const int32_t position = PaneUnder(event->position().toPoint());
    CSFQTVideoWindowSubWnd* pane = PaneAtPosition(position);
    // Only the focused, playing pane zooms. Its updates are turned off, then wheeling up zooms in
    // about the screen position with a step of 20.
    if (pane == nullptr || pane->IsPlaying() == 0 || position != m_currentIndex) return;
    CSFQTVideoWindowPlayWnd* area = pane->GetPlayWnd();
    area->SetUpdates(false);
    const QPoint screen = event->globalPosition().toPoint();
    area->WheelZoom(event->angleDelta().y() > 0, screen.x(), screen.y(), 20);
}

void CSFQTVideoWindow::leaveEvent(QEvent* event) {
    // Moving onto a child such as a button also delivers a leave event, so the controls are hidden
    // only when the cursor is really outside.
    if (m_mode == 0 && !rect().contains(mapFromGlobal(QCursor::pos()))) {
        for (QWidget* control : {static_cast<QWidget*>(m_close.get()), static_cast<QWidget*>(m_snap.get()),
                                 static_cast<QWidget*>(m_property.get()), static_cast<QWidget*>(m_record.get())})
            if (control != nullptr) control->hide();
        if (m_controlsPane != nullptr) FitWholePane(m_controlsPane);
        m_controlsPane = nullptr;
    }
    QWidget::leaveEvent(event);
}

bool CSFQTVideoWindow::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the four controls in Create, so double-clicks on them are consumed here.
    if (event->type() == QEvent::MouseButtonDblClick) return true;
    return QWidget::eventFilter(watched, event);
}
