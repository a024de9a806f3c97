// Toolkit-neutral interfaces of the framework's media and scene widgets. The default
// bodies do nothing and answer 0 or null unless noted.
#pragma once

#include <map>

#include "interfaces/SFGeometry.h"
#include "interfaces/SFMediaEvents.h"
#include "interfaces/SFPlayProgressRecords.h"
#include "interfaces/SFSkinRecords.h"

// The ten built-in split layouts, by window count.
enum DEFAULT_LAYOUT : int32_t {
    DEFAULT_LAYOUT_1 = 0,
    DEFAULT_LAYOUT_4 = 1,
    DEFAULT_LAYOUT_6 = 2,
    DEFAULT_LAYOUT_8 = 3,
    DEFAULT_LAYOUT_9 = 4,
    DEFAULT_LAYOUT_13 = 5,
    DEFAULT_LAYOUT_16 = 6,
    DEFAULT_LAYOUT_20 = 7,
    DEFAULT_LAYOUT_25 = 8,
    DEFAULT_LAYOUT_36 = 9,
};

enum VIDEOWINDOWMODE : int32_t {
    VIDEOWINDOW_MODE_NORMAL = 0,
    VIDEOWINDOW_MODE_LAYOUT_EDIT = 1,
};

enum RENDER_DATA_TYPE : int32_t {
    RENDER_DATA_VIDEO = 1,       // video runs: frames are drawn
    RENDER_DATA_NO_REPAINT = 2,  // the frame is stored without a repaint
};

// Not examined by the image panel.
enum DISPLAY_TYPE : int32_t {};

class SF_API CSFPlayControlPanel {
public:
    explicit CSFPlayControlPanel(IPlayControlEvent* sink) : m_pSink(sink) {}
    CSFPlayControlPanel(const CSFPlayControlPanel&) = default;
    CSFPlayControlPanel& operator=(const CSFPlayControlPanel&) = default;
    virtual ~CSFPlayControlPanel() = default;

    virtual void SetBackground(const char* /*image*/) {}
    virtual void SetAnchor(ControlIdentifier /*control*/, tagRECT& /*rect*/) {}
    virtual void SetBtnAnchorSkin(ControlIdentifier /*control*/, ControlStatus /*status*/, ImageRadioBox /*style*/) {}
    virtual void SetControlStatus(ControlIdentifier /*control*/, ControlStatus /*status*/) {}
    virtual int Create(void* /*parent*/) { return 0; }
    virtual void DoPaint() {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void ShowWindow(int /*show*/) {}
    virtual void SetThumbPosition(int /*position*/, ControlIdentifier /*control*/) {}

    ControlStatus GetControlStatus(ControlIdentifier /*control*/) { return ControlStatus{}; }
    void SetSlipPosition(ControlIdentifier /*control*/, float /*position*/) {}

protected:
    IPlayControlEvent* m_pSink;
};

// The time-line panel. The channel map belongs to the implementation, which fills and
// reads it; the interface only creates it empty and destroys it.
class SF_API CSFPlayProgressPanel {
public:
    explicit CSFPlayProgressPanel(IPlayProgressEvent* sink) : m_pSink(sink) {}
    CSFPlayProgressPanel(const CSFPlayProgressPanel&) = delete;
    CSFPlayProgressPanel& operator=(const CSFPlayProgressPanel&) = delete;
    virtual ~CSFPlayProgressPanel() = default;

    virtual void AddChannel(const PlayProgressChannel* /*channel*/) {}
    virtual void RemoveAllChannels() {}
    virtual void RemoveChannel(int /*channelId*/) {}
    virtual const PlayProgressChannel* GetChannel(int /*channelId*/) { return nullptr; }
    virtual void SetBkImage(const wchar_t* /*image*/) {}
    virtual void Reserved1(int, int, int, int, int) {}
    virtual void Reserved2(int, int, int, int, int) {}
    virtual void Reserved3() {}
    virtual void SetZoom(int /*zoom*/) {}
    virtual void Reserved4(int, int) {}
    virtual void Reserved5(int) {}
    virtual void SetRecordTypeMask(int /*mask*/) {}
    virtual int Create(DWORD, DWORD, DWORD, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void SetPlayPos(int /*channelId*/, int /*time*/) {}
    virtual int GetPlayPos(int /*channelId*/) { return 0; }
    virtual void SetPlayOffset(int /*channelId*/, int /*offset*/) {}
    virtual void SetCurrentChannel(int /*channelId*/) {}
    virtual void SetRecordView(int /*channelId*/, bool /*on*/) {}
    virtual void ScrollRowsDown() {}
    virtual void ScrollRowsUp() {}
    virtual void SetSkin(const ImagePlayProgressStyle* /*style*/, int) {}
    virtual void SetSkinImages(const ImagePlayProgressImages* /*images*/) {}
    virtual void SetSyncCursor(int /*on*/) {}
    virtual void EnableCut(int /*on*/) {}
    virtual void ScrollToTime(int /*time*/) {}
    virtual void SetCutMark(UINT /*index*/, double /*time*/) {}
    virtual void Reserved6(int) {}

protected:
    IPlayProgressEvent* m_pSink;
    std::map<int32_t, PlayProgressChannel> m_channels;
};

class SF_API CSFVideoWindow {
public:
    explicit CSFVideoWindow(ISFVideoWindowEvent* sink) : m_pSink(sink) {}
    CSFVideoWindow(const CSFVideoWindow&) = default;
    CSFVideoWindow& operator=(const CSFVideoWindow&) = default;
    virtual ~CSFVideoWindow() = default;

    virtual int Create(const wchar_t* /*text*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual int SetSkin(ImageVideoWindowStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void* GetLayoutOverView(int, int, DWORD, DWORD) { return nullptr; }
    virtual int GetLayoutOverView(void*, int, int, DWORD, DWORD) { return 0; }
    virtual VIDEOWINDOWMODE GetVideoWindowMode() { return VIDEOWINDOW_MODE_NORMAL; }
    virtual int SetRows(int /*rows*/) { return 0; }
    virtual int SetColumns(int /*columns*/) { return 0; }
    virtual void SetSubWinProportion(int /*width*/, int /*height*/) {}
    virtual int SetLayout(const char* /*layout*/) { return 0; }
    virtual int GetLayout(char* /*buffer*/, int /*size*/) { return 0; }
    virtual int SetDefaultLayout(DEFAULT_LAYOUT /*layout*/) { return 0; }
    virtual void* GetSubWinHandle(int /*index*/) { return nullptr; }
    virtual int GetCurrentSubWinIndex() { return -1; }
    virtual int GetSubWinID(int /*index*/) { return -1; }
    virtual int GetSubWinIndexFromID(int /*id*/) { return -1; }
    virtual int GetCurrentSubWinCount() { return 0; }
    virtual void SetSubWinVideo(int /*index*/, int /*on*/) {}
    virtual void SetSubWinVideoByID(int /*id*/, int /*on*/) {}
    virtual void SetDragMode(int /*mode*/) {}
    virtual void SetFrameZoomMode(int /*mode*/) {}
    virtual int IsEnableFrameZoom() { return 0; }
    virtual void SetDrawOSDHandle(int /*index*/, void* /*handle*/) {}
    virtual void GetFrameOSDRect(tagRECT& /*out*/) {}
    virtual void SetDragSubWinCursor(UINT /*first*/, UINT /*second*/) {}
    virtual void SetSubWinCtrlsVisible(int /*visible*/) {}
    virtual void SetSubWinRecordState(int /*index*/, int /*state*/) {}
    virtual void EableSubWinExchange(int /*enable*/) {}
    virtual void ResetSubWinSizeToMin(int /*index*/) {}
    virtual void ResetSubWinSizeToMinByID(int /*id*/) {}
    virtual int SetFocusSubWin(int /*index*/) { return 0; }
    virtual void SetActiveCheckMode(int /*mode*/) {}
    virtual void SetParent(void* /*parent*/) {}
    virtual void SetUpdatesEnabled(int /*index*/, bool /*enable*/) {}
    virtual void SetFocus(int /*index*/) {}
    virtual int RenderSubWin(int /*id*/, unsigned char* /*data*/, RENDER_DATA_TYPE /*type*/, int /*width*/,
                             int /*height*/) {
        return 0;
    }

    // The built-in layout text for a value 0 to 9, null for any other value. Every
    // video window understands these texts; there is one copy of them.
    static const char* GetDefaultLayout(DEFAULT_LAYOUT layout);

protected:
    ISFVideoWindowEvent* m_pSink;
};

class SF_API CSFImagePanel {
public:
    explicit CSFImagePanel(ISFImagePanelEvent* sink = nullptr) : m_pSink(sink) {}
    CSFImagePanel(const CSFImagePanel&) = default;
    CSFImagePanel& operator=(const CSFImagePanel&) = default;
    virtual ~CSFImagePanel() = default;

    virtual int Create(const wchar_t* /*text*/, const tagRECT& /*rect*/, void* /*parent*/, UINT /*id*/) { return 0; }
    virtual void SetCursor() {}
    virtual int SetSkin(UIImagePanelStyle* /*style*/) { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int GetCount() const { return 0; }
    virtual int AddItem(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*) { return 0; }
    virtual void ClearItems() {}
    virtual void DelByItemName(const wchar_t* /*name*/) {}
    virtual void SetScrollType(DISPLAY_TYPE /*type*/) {}
    virtual const wchar_t* GetHotImagePath() { return nullptr; }

protected:
    ISFImagePanelEvent* m_pSink;
};

class SF_API CSFPictureEx {
public:
    explicit CSFPictureEx(ISFPictureExEvent* sink = nullptr) : m_pSink(sink) {}
    CSFPictureEx(const CSFPictureEx&) = default;
    CSFPictureEx& operator=(const CSFPictureEx&) = default;
    virtual ~CSFPictureEx() = default;

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 0;
    }
    virtual void SetCursor() {}
    virtual int SetSkin() { return 0; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int Draw() { return 0; }
    virtual int Load(const wchar_t* /*path*/, int /*type*/) { return 0; }
    virtual int SetAnimation(int /*on*/) { return 0; }

protected:
    ISFPictureExEvent* m_pSink;
};

// The focus overlay and the scenes answer Create and SetSkin with 1.
class SF_API CSFVideoInFocus {
public:
    CSFVideoInFocus() = default;
    CSFVideoInFocus(const CSFVideoInFocus&) = default;
    CSFVideoInFocus& operator=(const CSFVideoInFocus&) = default;
    virtual ~CSFVideoInFocus() = default;

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 1;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageButtonStyle* /*style*/) { return 1; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual int AddPointY(int /*y*/) { return 0; }
    virtual void SetMode(int /*mode*/) {}
    virtual void ClearPointY() {}
    virtual void SetString(const wchar_t* /*text*/, int /*value*/) {}
};

class SF_API CSFHorizontalScene {
public:
    CSFHorizontalScene() = default;
    CSFHorizontalScene(const CSFHorizontalScene&) = default;
    CSFHorizontalScene& operator=(const CSFHorizontalScene&) = default;
    virtual ~CSFHorizontalScene() = default;

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 1;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageHorizontalStyle* /*style*/) { return 1; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void ChangeAngle(double /*angle*/) {}
    virtual void ChangeDis(double /*nearDistance*/, double /*farDistance*/) {}
};

class SF_API CSFVerticalScene {
public:
    explicit CSFVerticalScene(ISFVerticalSceneEvent* sink = nullptr) : m_pSink(sink) {}
    CSFVerticalScene(const CSFVerticalScene&) = default;
    CSFVerticalScene& operator=(const CSFVerticalScene&) = default;
    virtual ~CSFVerticalScene() = default;

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 1;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageVericalStyle* /*style*/) { return 1; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void SetObjectDW(int /*distance*/, int /*width*/) {}
    virtual void SetRealXY(int /*x*/, int /*y*/) {}
    virtual void SetVirtualHeight(double /*height*/) {}
    virtual void SetRes(int /*width*/, int /*height*/) {}

protected:
    ISFVerticalSceneEvent* m_pSink;
};

class SF_API CSFSimulationScene {
public:
    CSFSimulationScene() = default;
    CSFSimulationScene(const CSFSimulationScene&) = default;
    CSFSimulationScene& operator=(const CSFSimulationScene&) = default;
    virtual ~CSFSimulationScene() = default;

    virtual int Create(const wchar_t* /*text*/, DWORD /*style*/, const tagRECT& /*rect*/, void* /*parent*/,
                       UINT /*id*/) {
        return 1;
    }
    virtual void SetCursor() {}
    virtual int SetSkin(ImageSimulationlStyle* /*style*/) { return 1; }
    virtual void ShowWindow(int /*show*/) {}
    virtual void MoveWindow(tagRECT* /*rect*/) {}
    virtual void MoveWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    virtual void ChangeScale(double, double, double, double) {}
};
