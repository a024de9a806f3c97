// The split-screen video window: CSFVideoWindow on a QWidget. It creates its panes once,
// places them on the cells of its split layout, draws the splitter lines and a frame
// around the focused pane, moves the focus, swaps panes dragged onto one another, zooms
// digitally, selects a band, and in layout-editing mode toggles splitter runs. Everything
// it sees reaches the host's ISFVideoWindowEvent sink. GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "interfaces/SFControlEvents.h"
#include "interfaces/SFMediaInterfaces.h"
#include "interfaces/SFSkinRecords.h"
#include "media/CQTVideoWindowLayout.h"
#include "media/SFMediaSkinRecords.h"

class CSFQTButton;
class CSFQTRadioBox;
class CSFQTVideoWindowSubWnd;

// Besides being the QWidget and the CSFVideoWindow, it takes radio-box clicks through
// RADIO_OnClicked as an ISFRadioBoxEvent.
class CSFQTVideoWindow : public QWidget, public CSFVideoWindow, public ISFRadioBoxEvent {
    Q_OBJECT

public:
    // mode: 0 panes, 1 layout editing; capacityRows x capacityColumns panes in mode 0.
    CSFQTVideoWindow(int32_t mode, ISFVideoWindowEvent* sink, int32_t capacityRows, int32_t capacityColumns);
    ~CSFQTVideoWindow() override;

    int Create(const wchar_t* text, const tagRECT& rect, void* parent, UINT id) override;
    int SetSkin(ImageVideoWindowStyle* style) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    // Both overview overloads produce nothing: the first always returns null and the second always
    // returns 0, whatever arguments they get.
    void* GetLayoutOverView(int, int, DWORD, DWORD) override { return nullptr; }
    int GetLayoutOverView(void*, int, int, DWORD, DWORD) override { return 0; }
    // Returns the constructor's mode argument cast back to the enum, so the value comes back
    // exactly as it was passed.
    VIDEOWINDOWMODE GetVideoWindowMode() override { return static_cast<VIDEOWINDOWMODE>(m_mode); }
    int SetRows(int rows) override;
    int SetColumns(int columns) override;
    void SetSubWinProportion(int width, int height) override;
    int SetLayout(const char* layout) override;
    int GetLayout(char* buffer, int size) override;
    int SetDefaultLayout(DEFAULT_LAYOUT layout) override;
    void* GetSubWinHandle(int index) override;
    int GetCurrentSubWinIndex() override;
    int GetSubWinID(int index) override;
    int GetSubWinIndexFromID(int id) override;
    int GetCurrentSubWinCount() override;
    void SetSubWinVideo(int index, int state) override;
    void SetSubWinVideoByID(int id, int state) override;
    // Stored only. The play panes read it through DragMode(), and a left-drag pans a pane's
    // picture only while it is nonzero.
    void SetDragMode(int mode) override { m_dragMode = mode; }
    // Stored only. Besides IsEnableFrameZoom, the panes read it through FrameZoomMode(), and they
    // pan on drag only while it is 0.
    void SetFrameZoomMode(int mode) override { m_frameZoomMode = mode; }
    int IsEnableFrameZoom() override { return m_frameZoomMode; }
    // Accepted and ignored: no OSD drawing handle is kept.
    void SetDrawOSDHandle(int, void*) override {}
    void GetFrameOSDRect(tagRECT& out) override;
    // Accepted and ignored: no cursor is stored or changed.
    void SetDragSubWinCursor(UINT, UINT) override {}
    void SetSubWinCtrlsVisible(int visible) override { m_controlsVisible = visible; }
    void SetSubWinRecordState(int id, int state) override;
    void EableSubWinExchange(int enable) override { m_exchangeEnabled = enable; }
    void ResetSubWinSizeToMin(int index) override;
    void ResetSubWinSizeToMinByID(int id) override;
    int SetFocusSubWin(int id) override;
    void SetActiveCheckMode(int mode) override;
    void SetUpdatesEnabled(int index, bool enable) override;
    void SetFocus(int index) override;
    int RenderSubWin(int id, unsigned char* data, RENDER_DATA_TYPE type, int width, int height) override;

    void RADIO_OnClicked(int checked, int id, tagPOINT point) override;

    // Read by the panes' video areas.
    QSize MaxZoomSize() const { return {m_maxZoomWidth, m_maxZoomHeight}; }
    // Drawn centred on each play area whose video state is 0; a null pixmap draws nothing.
    const QPixmap& Logo() const { return m_logo; }
    int32_t DragMode() const { return m_dragMode; }
    int32_t FrameZoomMode() const { return m_frameZoomMode; }

    const CQTVideoWindowLayout& Layout() const { return m_layout; }
    CSFQTVideoWindowSubWnd* PaneAtPosition(int32_t position) const;
    // Returns the owned button without giving up ownership, so the pointer dies with the window
    // and is null until the button exists.
    CSFQTButton* CloseButton() const { return m_close.get(); }

signals:
    void LayoutChanged();

public slots:
    void OnBnClickedVideoClose();
    void OnBnClickedVideoSnap();
    void OnBnClickedVideoProperty();
    void CastLayoutChangedEvent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left empty, so a double click does nothing in the window itself instead of reaching
    // QWidget's handler.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QRect* CellOf(int32_t position) const;
    // Position of the first visible pane whose cell holds the point, or -1.
    int32_t PaneUnder(const QPoint& point) const;
    void PlacePanes();
    // Position of the pane under a control's top-left corner; -1 also without a sink.
    int32_t PaneUnderControl(const QWidget* control) const;
    void FitWholePane(CSFQTVideoWindowSubWnd* pane);
    void HandleLeftRelease(const QPoint& point);

    int32_t m_mode;
    std::map<int32_t, CSFQTVideoWindowSubWnd*> m_panes;  // children of the window
    CQTVideoWindowLayout m_layout{1, 1, 400, 300};
    int32_t m_capacityRows;
    int32_t m_capacityColumns;
    int32_t m_pressedIndex = -1;
    int32_t m_currentIndex = 0;
    int32_t m_lineWidth = 2;
    int32_t m_dashWidth = 4;
    int32_t m_maxZoomWidth = 0;
    int32_t m_maxZoomHeight = 0;
    int32_t m_controlId = -1;
    QPixmap m_logo;
    QColor m_colours[6] = {{54, 62, 77}, {53, 59, 72}, {250, 0, 0}, {88, 111, 27}, {0, 250, 0}, {70, 152, 237}};
    // These four controls are owned here, and each is null until it is created.
    std::unique_ptr<CSFQTButton> m_close;
    std::unique_ptr<CSFQTButton> m_snap;
    std::unique_ptr<CSFQTButton> m_property;
    std::unique_ptr<CSFQTRadioBox> m_record;
    ImageButtonStyle m_closeStyle;
    ImageButtonStyle m_snapStyle;
    ImageButtonStyle m_propertyStyle;
    ImageRadioBox m_recordStyle;
    // Both modes start at 0, so drag panning is off and IsEnableFrameZoom reports 0 until the
    // modes are set.
    int32_t m_dragMode = 0;
    int32_t m_frameZoomMode = 0;
    int32_t m_activeCheckMode = 0;
    int32_t m_exchangeEnabled = 1;
    int32_t m_controlsVisible = 1;
    int32_t m_leftDown = 0;
    QPoint m_dragAnchor;
    QPoint m_bandAnchor;
    int32_t m_buttonWidth = -1;
    int32_t m_buttonHeight = -1;
    QRect m_osd{0, 0, 0, 0};
    QRegion m_hoverRegion;
    std::map<int32_t, int32_t> m_recordMarks;
    CSFQTVideoWindowSubWnd* m_controlsPane = nullptr;
};
