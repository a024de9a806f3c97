// The playback time-line panel: CSFPlayProgressPanel on a QWidget. It owns the model and
// the drawing widget, lays them out from two skin records with its row buttons, zoom
// slider, zoom buttons and scroll bar, and reports to the host's IPlayProgressEvent sink.
#pragma once

#include <cstdint>

#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "interfaces/SFMediaInterfaces.h"
#include "media/SFMediaSkinRecords.h"
#include "media/SFPlayProgressModel.h"

class CSFQTButton;
class CSFQTSliderCtrl;
class QScrollBar;
class SFQtPlayProgressPanel;

// Host calls arrive through the overrides and user input through the slots; every notification
// leaves through the sink with m_controlId.
class CSFQTPlayProgressPanel : public QWidget, public CSFPlayProgressPanel {
    Q_OBJECT

public:
    explicit CSFQTPlayProgressPanel(IPlayProgressEvent* sink);
    ~CSFQTPlayProgressPanel() override;

    void AddChannel(const PlayProgressChannel* channel) override;
    void RemoveAllChannels() override;
    void RemoveChannel(int channelId) override;
    const PlayProgressChannel* GetChannel(int channelId) override;
    void SetBkImage(const wchar_t* image) override;
    // The reserved operations do nothing; they are no part of the time line's use.
    void Reserved1(int, int, int, int, int) override;
    void Reserved2(int, int, int, int, int) override;
    void Reserved3() override;
    // SetZoom takes the same path as the zoom slider, so it re-anchors the view the same way.
    void SetZoom(int zoom) override;
    void Reserved4(int, int) override;
    void Reserved5(int) override {}
    void SetRecordTypeMask(int mask) override;
    int Create(DWORD, DWORD, DWORD, const tagRECT& rect, void* parent, UINT id) override;
    void ShowWindow(int show) override;
    void MoveWindow(tagRECT* rect) override;
    void MoveWindow(int x, int y, int w, int h) override;
    void SetPlayPos(int channelId, int time) override;
    int GetPlayPos(int channelId) override;
    void SetPlayOffset(int channelId, int offset) override;
    void SetCurrentChannel(int channelId) override;
    void SetRecordView(int channelId, bool on) override;
    void ScrollRowsDown() override;
    void ScrollRowsUp() override;
    void SetSkin(const ImagePlayProgressStyle* style, int) override;
    void SetSkinImages(const ImagePlayProgressImages* images) override;
    void SetSyncCursor(int on) override;
    void EnableCut(int on) override;
    void ScrollToTime(int time) override;
    void SetCutMark(UINT index, double time) override;
    void Reserved6(int) override;

    // The accessors hand out the internal widgets and model without passing ownership; the
    // buttons, slider and scroll bar are Qt children of the panel.
    SFPlayProgressModel& Model() { return m_model; }
    SFQtPlayProgressPanel* DrawingWidget() const { return m_drawing; }
    CSFQTSliderCtrl* ZoomSlider() const { return m_zoomSlider; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }
    CSFQTButton* ZoomInButton() const { return m_zoomIn; }
    CSFQTButton* ZoomOutButton() const { return m_zoomOut; }
    CSFQTButton* RowUpButton() const { return m_rowUp; }
    CSFQTButton* RowDownButton() const { return m_rowDown; }

public slots:
    void OnSBDown();
    void OnSBUp();
    void OnBtnZoomIn();
    void OnBtnZoomOut();
    void OnHorizontalBarValueChanged(int nVal);
    void OnPropertyChanged();
    void OnTimer();
    void OnZoomerValueChanged(int nZoom);
    void OnHighlightChannelChanged(int nChannel);
    void OnMousePress(int nChannelId);
    void OnMouseRelease(int nChannelId);
    void OnMouseOver(int nChannelId, QPoint ptGlobal, int nTime);
    void OnPositionChanged(int nChannelId, int nRecordID, int nPos, bool bCutLeft, bool bMove);

protected:
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Repaint();

    CSFQTButton* m_rowDown;
    CSFQTButton* m_rowUp;
    QScrollBar* m_scrollBar;
    CSFQTSliderCtrl* m_zoomSlider;
    CSFQTButton* m_zoomIn;
    CSFQTButton* m_zoomOut;
    // Stretched over the whole panel by paintEvent; set through SetBkImage.
    QPixmap m_background;
    QPixmap m_panelImage;
    // Inclusive left, top, right and bottom of the panel image, written by SetSkin; the drawing
    // widget holds a pointer to this array. The initial -1 corners make an empty rectangle, so
    // nothing is painted before a skin is set.
    int32_t m_imageRect[4] = {0, 0, -1, -1};
    // Passed as the first argument of every sink call; it stays at the all-ones value until Create
    // stores the host's id.
    UINT m_controlId = static_cast<UINT>(-1);
    QTimer* m_timer;
    // Last value handed to OnZoomerValueChanged.
    int32_t m_zoom = 1;
    // Set between the drawing widget's press and release signals; while set, host position and
    // cut-mark updates are dropped.
    bool m_pressActive = false;
    // Channel under the last press, or -1 when the press hit none, which blocks SetPlayOffset for
    // every channel.
    int32_t m_pressedChannel = -1;
    // Declared before m_drawing so it is built first; the constructor hands its address to the
    // drawing widget.
    SFPlayProgressModel m_model;
    SFQtPlayProgressPanel* m_drawing;
};
