/*
 * Joins the host's time-line interface to SFPlayProgressModel and a drawing widget. Host calls
 * change the model and repaint the drawing widget. The row buttons, zoom buttons, zoom slider and
 * scroll bar feed back into the model through slots, and OnPropertyChanged pushes the model's zoom
 * and scroll state back into the slider and bar. Press, hover, highlight and position signals from
 * the drawing widget go to the sink with the id from Create. SetSkin gives the model its areas and
 * the child widgets their geometry.
 */
#include "media/CSFQTPlayProgressPanel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>

#include "controls/CSFQTButton.h"
#include "controls/CSFQTSliderCtrl.h"
#include "support/SFQTHelpers.h"
#include "support/SFQTLog.h"
#include "support/SFQTWideText.h"
#include "media/SFQtPlayProgressPanel.h"

namespace {
// Returns a null pixmap when the file under the skin folder can't be loaded; paintEvent skips null
// pixmaps.
QPixmap LoadSkinImage(const std::wstring& name) {
    QPixmap image;
    image.load(SFQTGetSkinPath() + SFQTWideToQString(name.c_str()));
    return image;
}

QRect RectField(const std::wstring& text) { return SFQTParseRect(text.c_str()); }

void ApplyButtonImages(CSFQTButton* button, const std::wstring& a, const std::wstring& b, const std::wstring& c,
                       const std::wstring& d) {
    ImageButtonStyle style;
    style.normal = a;
    style.hover = b;
    style.pressed = c;
    style.disabled = d;
    button->SetSkin(&style);
}

void Place(QWidget* widget, const QRect& rect) { widget->setGeometry(rect); }
}  // namespace

// The drawing widget receives pointers to the model and to m_imageRect, so SetSkin's later writes
// into m_imageRect reach the same array.
CSFQTPlayProgressPanel::CSFQTPlayProgressPanel(IPlayProgressEvent* sink)
    : QWidget(nullptr),
      CSFPlayProgressPanel(sink),
      m_rowDown(new CSFQTButton(nullptr)),
      m_rowUp(new CSFQTButton(nullptr)),
      m_scrollBar(new QScrollBar(Qt::Horizontal, this)),
      m_zoomSlider(new CSFQTSliderCtrl(nullptr)),
      m_zoomIn(new CSFQTButton(nullptr)),
      m_zoomOut(new CSFQTButton(nullptr)),
      m_timer(new QTimer(this)),
      m_model(m_channels),
      m_drawing(new SFQtPlayProgressPanel(&m_model, this, &m_imageRect[0])) {
    connect(m_rowDown, &QPushButton::clicked, this, &CSFQTPlayProgressPanel::OnSBDown);
    connect(m_rowUp, &QPushButton::clicked, this, &CSFQTPlayProgressPanel::OnSBUp);
    connect(m_zoomIn, &QPushButton::clicked, this, &CSFQTPlayProgressPanel::OnBtnZoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &CSFQTPlayProgressPanel::OnBtnZoomOut);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &CSFQTPlayProgressPanel::OnHorizontalBarValueChanged);
    connect(m_zoomSlider, &QSlider::valueChanged, this, &CSFQTPlayProgressPanel::OnZoomerValueChanged);
    connect(m_drawing, &SFQtPlayProgressPanel::PropertyChanged, this, &CSFQTPlayProgressPanel::OnPropertyChanged);
    connect(m_drawing, &SFQtPlayProgressPanel::HighlightChannelChanged, this,
            &CSFQTPlayProgressPanel::OnHighlightChannelChanged);
    connect(m_drawing, &SFQtPlayProgressPanel::MousePress, this, &CSFQTPlayProgressPanel::OnMousePress);
    connect(m_drawing, &SFQtPlayProgressPanel::MouseRelease, this, &CSFQTPlayProgressPanel::OnMouseRelease);
    connect(m_drawing, &SFQtPlayProgressPanel::MouseOver, this, &CSFQTPlayProgressPanel::OnMouseOver);
    connect(m_drawing, &SFQtPlayProgressPanel::PositionChanged, this, &CSFQTPlayProgressPanel::OnPositionChanged);
    m_zoomSlider->SetTooltipEnable(0, 0);
    for (QWidget* child : {static_cast<QWidget*>(m_rowDown), static_cast<QWidget*>(m_rowUp),
                           static_cast<QWidget*>(m_zoomIn), static_cast<QWidget*>(m_zoomOut),
                           static_cast<QWidget*>(m_zoomSlider)})
        child->setParent(this);
}

CSFQTPlayProgressPanel::~CSFQTPlayProgressPanel() = default;

void CSFQTPlayProgressPanel::Repaint() { m_drawing->update(); }

// An id already present replaces the stored copy; the panel keeps its own copy, so the caller's
// struct need not outlive the call.
void CSFQTPlayProgressPanel::AddChannel(const PlayProgressChannel* channel) {
    if (channel == nullptr) return;
    m_channels[channel->channelId] = *channel;
    m_model.OnChannelAdded(channel->channelId);
    Repaint();
}

void CSFQTPlayProgressPanel::RemoveAllChannels() {
    std::vector<int32_t> ids;
    for (const auto& entry : m_channels) ids.push_back(entry.first);
    for (int32_t id : ids) RemoveChannel(id);
}

void CSFQTPlayProgressPanel::RemoveChannel(int channelId) {
    m_model.OnChannelRemoved(channelId);
    Repaint();
}

const PlayProgressChannel* CSFQTPlayProgressPanel::GetChannel(int channelId) {
    return m_model.FindChannel(channelId);
}

void CSFQTPlayProgressPanel::SetBkImage(const wchar_t* image) {
    m_background = QPixmap();
    m_background.load(SFQTGetSkinPath() + SFQTWideToQString(image));
}

void CSFQTPlayProgressPanel::Reserved1(int, int, int, int, int) { qCDebug(lcSFUi) << "Reserved1: not implemented"; }
void CSFQTPlayProgressPanel::Reserved2(int, int, int, int, int) { qCDebug(lcSFUi) << "Reserved2: not implemented"; }
void CSFQTPlayProgressPanel::Reserved3() { qCDebug(lcSFUi) << "Reserved3: not implemented"; }
void CSFQTPlayProgressPanel::Reserved4(int, int) { qCDebug(lcSFUi) << "Reserved4: not implemented"; }
void CSFQTPlayProgressPanel::Reserved6(int) { qCDebug(lcSFUi) << "Reserved6: not implemented"; }

void CSFQTPlayProgressPanel::SetZoom(int zoom) { OnZoomerValueChanged(zoom); }

void CSFQTPlayProgressPanel::SetRecordTypeMask(int mask) {
    m_model.recordTypeMask = mask;
    Repaint();
}

int CSFQTPlayProgressPanel::Create(DWORD, DWORD, DWORD, const tagRECT& rect, void* parent, UINT id) {
    // Here the rectangle is exclusive on the right and bottom: left 10 and right 110 give a width
    // of 100.
    setGeometry(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
    m_controlId = id;
    setParent(static_cast<QWidget*>(parent));
    return 1;
}

void CSFQTPlayProgressPanel::ShowWindow(int show) { setVisible(show != 0); }

void CSFQTPlayProgressPanel::MoveWindow(tagRECT* rect) {
    if (rect == nullptr) return;
    // This overload treats the rectangle as inclusive, so left 10 and right 110 give a width of
    // 101.
    const int w = rect->right - rect->left + 1;
    const int h = rect->bottom - rect->top + 1;
    qCDebug(lcSFUi, "MoveWindow:%d,%d,%d,%d", rect->left, rect->top, w, h);
    MoveWindow(rect->left, rect->top, w, h);
}

void CSFQTPlayProgressPanel::MoveWindow(int x, int y, int w, int h) { setGeometry(x, y, w, h); }

void CSFQTPlayProgressPanel::SetPlayPos(int channelId, int time) {
    // While the mouse is held on the time line, host updates are dropped so they don't move the
    // cursor during the drag.
    if (m_pressActive) return;
    if (channelId == -1) {
        m_model.sharedCursor = time;
        Repaint();
        return;
    }
    const PlayProgressChannel* channel = m_model.FindChannel(channelId);
    if (channel == nullptr) return;
    int32_t first = 0;
    int32_t last = 0;
    SFPlayProgressModel::GetRecordSpan(channel, 0, first, last);
    // Times up to 10 outside the channel's record span are accepted: with a span of 100 to 200, 90
    // is stored and 211 is ignored. The 64-bit sums keep first - 10 and last + 10 from
    // overflowing.
    if (static_cast<int64_t>(first) - 10 <= time && time <= static_cast<int64_t>(last) + 10) {
        m_model.playPositions[channelId] = time;
        Repaint();
    }
}

int CSFQTPlayProgressPanel::GetPlayPos(int channelId) {
    if (channelId == -1) return m_model.sharedCursor;
    const int32_t* position = m_model.FindPlayPos(channelId);
    return position == nullptr ? 0 : *position;
}

void CSFQTPlayProgressPanel::SetPlayOffset(int channelId, int offset) {
    // During a press the update is dropped for the pressed channel, and for every channel when the
    // press hit none (-1).
    if (m_pressActive && (m_pressedChannel == channelId || m_pressedChannel == -1)) return;
    const PlayProgressChannel* channel = m_model.FindChannel(channelId);
    if (channel == nullptr) return;
    int32_t first = 0;
    int32_t last = 0;
    SFPlayProgressModel::GetRecordSpan(channel, 0, first, last);
    // The offset counts from the start of the record span. With a span of 100 to 200, offset 50
    // stores 150, while offset 150 would pass 200 and is ignored; the panel still repaints.
    if (offset >= 0 && static_cast<int64_t>(first) + offset <= last) m_model.playPositions[channelId] = first + offset;
    Repaint();
}

void CSFQTPlayProgressPanel::SetCurrentChannel(int channelId) {
    if (m_model.FindChannel(channelId) != nullptr) {
        // GoToChannelDay runs only when the selection changes, so repeated calls for the selected
        // channel don't run it again.
        if (channelId != m_model.selectedChannel) {
            m_model.selectedChannel = channelId;
            m_model.GoToChannelDay(channelId);
        }
        const int32_t* visible = m_model.visibleChannels;
        // Four rows are visible at once; a channel outside them is scrolled in as the first
        // visible row.
        if (std::find(visible, visible + 4, channelId) == visible + 4) {
            m_model.firstVisibleRow = m_model.IndexOfChannel(channelId);
            m_model.UpdateVisibleRows();
        }
        OnPropertyChanged();
    } else {
        m_model.selectedChannel = -1;
    }
    Repaint();
}

void CSFQTPlayProgressPanel::SetRecordView(int channelId, bool on) {
    m_model.ApplyRecordView(channelId, on);
    OnPropertyChanged();
    update();
}

void CSFQTPlayProgressPanel::ScrollRowsDown() {
    ++m_model.firstVisibleRow;
    m_model.UpdateVisibleRows();
    Repaint();
}

void CSFQTPlayProgressPanel::ScrollRowsUp() {
    --m_model.firstVisibleRow;
    m_model.UpdateVisibleRows();
    Repaint();
}

void CSFQTPlayProgressPanel::SetSkin(const ImagePlayProgressStyle* style, int) {
    if (style == nullptr) return;
    const auto& f = style->fields;
    // The style's fields are strings parsed as rectangles by position: 0 is the time area, 1 the
    // rows, 2 and 3 the arrows, 4 the drawing widget, 5 the panel image, 13 the slider, and 26 to
    // 29 the row and zoom buttons.
    m_model.rowsArea = RectField(f[1]);
    m_model.timeArea = RectField(f[0]);
    m_model.backArrowArea = RectField(f[2]);
    m_model.forwardArrowArea = RectField(f[3]);
    m_model.Resize(0);
    Place(m_drawing, RectField(f[4]));
    Repaint();
    Place(m_rowDown, RectField(f[27]));
    Place(m_rowUp, RectField(f[26]));
    const QRect image = RectField(f[5]);
    m_imageRect[0] = image.left();
    m_imageRect[1] = image.top();
    m_imageRect[2] = image.right();
    m_imageRect[3] = image.bottom();
    Place(m_zoomIn, RectField(f[28]));
    Place(m_zoomOut, RectField(f[29]));
    Place(m_zoomSlider, RectField(f[13]));
    ImageSliderStyle slider;
    slider.image = f[6];
    for (int i = 0; i < 6; ++i) slider.pieceRects[i] = f[7 + i];
    m_zoomSlider->SetSkin(&slider);
    const QRect& area = m_model.timeArea;
    // The scroll bar sits just under the time area, spans its width and is 21 pixels tall. Its
    // range stays empty until OnPropertyChanged sets it from the model.
    m_scrollBar->setGeometry(QRect(QPoint(area.left(), area.bottom() + 1), QPoint(area.right(), area.bottom() + 21)));
    m_scrollBar->setRange(0, 0);
    const int width = area.right() - area.left() + 1;
    // One page is one time-area width and one step is a tenth of it: a width of 600 gives 600 and
    // 60.
    m_scrollBar->setPageStep(width);
    m_scrollBar->setSingleStep(width / 10);
    OnPropertyChanged();
}

void CSFQTPlayProgressPanel::SetSkinImages(const ImagePlayProgressImages* images) {
    if (images == nullptr) return;
    const auto& f = images->fields;
    // The row buttons take four distinct states from consecutive fields, while each zoom button
    // uses one image for all four.
    ApplyButtonImages(m_rowUp, f[24], f[25], f[26], f[28]);
    ApplyButtonImages(m_rowDown, f[29], f[30], f[31], f[33]);
    ApplyButtonImages(m_zoomOut, f[37], f[37], f[37], f[37]);
    ApplyButtonImages(m_zoomIn, f[35], f[35], f[35], f[35]);
    m_drawing->SetImage(SFQtPlayProgressPanel::ImageA, LoadSkinImage(f[44]));
    m_drawing->SetImage(SFQtPlayProgressPanel::ImageB, LoadSkinImage(f[43]));
    m_drawing->SetImage(SFQtPlayProgressPanel::BackArrowOff, LoadSkinImage(f[45]));
    m_drawing->SetImage(SFQtPlayProgressPanel::BackArrowOn, LoadSkinImage(f[46]));
    m_drawing->SetImage(SFQtPlayProgressPanel::ForwardArrowOff, LoadSkinImage(f[47]));
    m_drawing->SetImage(SFQtPlayProgressPanel::ForwardArrowOn, LoadSkinImage(f[48]));
    m_panelImage = LoadSkinImage(f[49]);
}

void CSFQTPlayProgressPanel::SetSyncCursor(int on) {
    m_model.syncCursor = on != 0;
    Repaint();
}

void CSFQTPlayProgressPanel::EnableCut(int on) { m_model.cutEnabled = on != 0; }

void CSFQTPlayProgressPanel::ScrollToTime(int time) {
    m_model.ScrollOffsetToTime(time);
    OnPropertyChanged();
    Repaint();
}

void CSFQTPlayProgressPanel::SetCutMark(UINT index, double time) {
    // Only two cut marks exist, index 0 and 1. The time is truncated to a whole number, so 12.9
    // stores 12.
    if (m_pressActive || index >= 2 || !m_model.cutEnabled) return;
    m_model.cutMarks[index] = static_cast<int32_t>(time);
    Repaint();
}

void CSFQTPlayProgressPanel::OnSBDown() { ScrollRowsDown(); }
void CSFQTPlayProgressPanel::OnSBUp() { ScrollRowsUp(); }
void CSFQTPlayProgressPanel::OnBtnZoomIn() { m_zoomSlider->SetPos(m_zoomSlider->GetPos() - 1); }
void CSFQTPlayProgressPanel::OnBtnZoomOut() { m_zoomSlider->SetPos(m_zoomSlider->GetPos() + 1); }

void CSFQTPlayProgressPanel::OnHorizontalBarValueChanged(int nVal) {
    (m_model.recordView ? m_model.recordOffset : m_model.dayOffset) = nVal;
    Repaint();
}

// Brings the slider and the scroll bar in line with the model without their changes
// coming back as zoom or scroll requests.
void CSFQTPlayProgressPanel::OnPropertyChanged() {
    const QSignalBlocker sliderQuiet(m_zoomSlider);
    const QSignalBlocker barQuiet(m_scrollBar);
    const SFPlayProgressModel& m = m_model;
    if (m.recordView) {
        // In record view the slider runs from 0 to the model's record maximum and is always set to
        // 1; in day view it shows the day zoom.
        m_zoomSlider->SetRange(0, m.recordMaxZoom, 1);
        m_zoomSlider->SetPos(1);
        // The scroll range is the part of the full width that doesn't fit: a total of 2400 with a
        // 600-wide time area gives 0 to 1800.
        m_scrollBar->setRange(0, m.recordTotalWidth - m.timeAreaWidth);
        m_scrollBar->setValue(m.recordOffset);
    } else {
        m_zoomSlider->SetRange(1, SFPlayProgressModel::kMaxZoom, 1);
        m_zoomSlider->SetPos(m.dayZoom);
        m_scrollBar->setRange(0, m.dayTotalWidth - m.timeAreaWidth);
        m_scrollBar->setValue(m.dayOffset);
    }
}

void CSFQTPlayProgressPanel::OnTimer() {
    if (m_model.recordView) {
        // Only in record view, channel 0's position advances by one per tick and wraps: with a
        // span of 100 to 200, 200 becomes 201 and is reset to 100.
        if (int32_t* position = m_model.FindPlayPos(0)) {
            int32_t first = 0;
            int32_t last = 0;
            SFPlayProgressModel::GetRecordSpan(m_model.FindChannel(0), 0, first, last);
            if (++*position > last) *position = first;
        }
    }
    Repaint();
}

void CSFQTPlayProgressPanel::OnZoomerValueChanged(int nZoom) {
    m_zoom = nZoom;
    SFPlayProgressModel& m = m_model;
    // An anchor is the cursor's x inside the time area; at or beyond either edge it counts as
    // off-screen.
    const auto outside = [&](int32_t anchor) { return anchor <= 0 || anchor >= m.timeAreaWidth; };
    if (m.recordView) {
        if (const int32_t* position = m.FindPlayPos(m.recordViewChannel)) {
            // The record-view anchor is the record channel's position minus the scroll offset.
            // Without a position for that channel, no zoom is applied.
            int32_t anchor = m.TimeToX(*position) - m.recordOffset;
            if (outside(anchor)) anchor = m.dayTotalWidth / 2;
            m.ApplyZoom(nZoom, anchor);
        }
    } else {
        int32_t anchor = -1;
        const int32_t* visible = m.visibleChannels;
        // In day view the anchor comes from the shared cursor when cursors are synchronised, else
        // from the selected channel's position, and only while that channel is among the four
        // visible rows.
        if (m.selectedChannel >= 0 && std::find(visible, visible + 4, m.selectedChannel) != visible + 4) {
            const int32_t* position = m.FindPlayPos(m.selectedChannel);
            if (m.syncCursor)
                anchor = m.TimeToX(m.sharedCursor) - m.dayOffset;
            else if (position != nullptr)
                anchor = m.TimeToX(*position) - m.dayOffset;
        }
        // Any other case zooms around the middle: a 600-wide time area gives anchor 300.
        if (outside(anchor)) anchor = m.timeAreaWidth / 2;
        m.ApplyZoom(nZoom, anchor);
    }
    OnPropertyChanged();
    Repaint();
}

void CSFQTPlayProgressPanel::OnHighlightChannelChanged(int nChannel) {
    if (m_pSink != nullptr) m_pSink->OnSetHighlight(m_controlId, nChannel);
}

void CSFQTPlayProgressPanel::OnMousePress(int nChannelId) {
    // The press flag blocks SetPlayPos, SetPlayOffset and SetCutMark from the host until
    // OnMouseRelease clears it.
    m_pressActive = true;
    m_pressedChannel = nChannelId;
}

void CSFQTPlayProgressPanel::OnMouseRelease(int) { m_pressActive = false; }

void CSFQTPlayProgressPanel::OnMouseOver(int nChannelId, QPoint ptGlobal, int nTime) {
    if (m_pSink != nullptr) m_pSink->OnMouseOverChannel(m_controlId, nChannelId, tagPOINT{ptGlobal.x(), ptGlobal.y()}, nTime);
}

void CSFQTPlayProgressPanel::OnPositionChanged(int nChannelId, int nRecordID, int nPos, bool bCutLeft, bool bMove) {
    if (m_pSink != nullptr)
        m_pSink->OnPositionChanged(m_controlId, nChannelId, nRecordID, nPos, bCutLeft ? VIDEOCUT_LEFT : VIDEOCUT_RIGHT,
                                   bMove);
}

void CSFQTPlayProgressPanel::leaveEvent(QEvent* event) {
    if (m_pSink != nullptr) m_pSink->PPP_OnMouseLeave(m_controlId);
    QWidget::leaveEvent(event);
}

void CSFQTPlayProgressPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The background stretches over the whole panel. The panel image fills the inclusive rectangle
    // from SetSkin, which is empty while m_imageRect keeps its initial -1 corners.
    if (!m_background.isNull()) painter.drawPixmap(rect(), m_background);
    if (!m_panelImage.isNull())
        painter.drawPixmap(QRect(QPoint(m_imageRect[0], m_imageRect[1]), QPoint(m_imageRect[2], m_imageRect[3])),
                           m_panelImage);
    painter.end();
    QWidget::paintEvent(event);
}

void CSFQTPlayProgressPanel::resizeEvent(QResizeEvent* event) {
    const QSize old = event->oldSize();
    const int rowsWidth = m_model.rowsArea.right() - m_model.rowsArea.left() + 1;
    // The first resize after creation has an invalid old size of -1 and is skipped, as is any
    // resize from a width no wider than the rows area.
    if (old.width() > rowsWidth) {
        const int dx = event->size().width() - old.width();
        const int dy = event->size().height() - old.height();
        // Everything anchored right or bottom moves by the change: a panel widened from 800 to 900
        // moves both row buttons 100 pixels right and widens the drawing widget by 100.
        m_model.Resize(dx);
        m_rowDown->move(m_rowDown->pos() + QPoint(dx, dy));
        m_rowUp->move(m_rowUp->pos() + QPoint(dx, dy));
        QRect drawing = m_drawing->geometry();
        drawing.setRight(drawing.right() + dx);
        drawing.setBottom(drawing.bottom() + dy);
        m_drawing->setGeometry(drawing);
        QRect bar = m_scrollBar->geometry();
        bar.translate(0, dy);
        bar.setWidth(m_model.timeAreaWidth);
        m_scrollBar->setGeometry(bar);
    }
    QWidget::resizeEvent(event);
}
