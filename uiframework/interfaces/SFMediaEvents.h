// Sinks of the framework's media and scene widgets. Default bodies do nothing.
#pragma once

#include "interfaces/SFBaseTypes.h"
#include "interfaces/SFControlEvents.h"
#include "interfaces/SFExport.h"

// Values of the play-control bar; it has no implementation that examines them.
enum ControlIdentifier : int32_t {};
enum ControlStatus : int32_t {};

// Which cut mark of the time-line panel moved.
enum VIDEOCUT_TYPE : int32_t {
    VIDEOCUT_LEFT = 0,
    VIDEOCUT_RIGHT = 1,
};

class SF_API IPlayControlEvent {
public:
    virtual void OnControlCommand(ControlIdentifier /*control*/, ControlStatus /*status*/) {}
    virtual void OnCBVolumeSlip(int /*value*/) {}
    virtual void OnCBPlayModeSlip(int /*value*/) {}

protected:
    ~IPlayControlEvent() = default;
};

class SF_API IPlayProgressEvent {
public:
    IPlayProgressEvent() = default;
    IPlayProgressEvent(const IPlayProgressEvent&) = default;
    IPlayProgressEvent& operator=(const IPlayProgressEvent&) = default;

    virtual void OnPositionChanged(UINT /*controlId*/, int /*channelId*/, int /*recordId*/, int /*position*/,
                                   VIDEOCUT_TYPE /*cut*/, bool /*moving*/) {}
    virtual void OnSetHighlight(UINT /*controlId*/, int /*channelId*/) {}
    virtual void OnMouseOverChannel(UINT /*controlId*/, int /*channelId*/, tagPOINT /*globalPos*/, int /*time*/) {}
    virtual void PPP_OnMouseLeave(UINT /*controlId*/) {}

protected:
    ~IPlayProgressEvent() = default;
};

class SF_API ISFVideoWindowEvent {
public:
    ISFVideoWindowEvent() = default;
    ISFVideoWindowEvent(const ISFVideoWindowEvent&) = default;
    ISFVideoWindowEvent& operator=(const ISFVideoWindowEvent&) = default;
    virtual ~ISFVideoWindowEvent() = default;

    virtual void OnLayoutChanged() {}
    virtual void OnBnClickedVideoClose(int /*index*/, int /*id*/) {}
    virtual void OnBnClickedVideoSnap(int /*index*/, int /*id*/) {}
    virtual void OnBnClickedVideoRecord(int /*index*/, int /*id*/, int /*state*/) {}
    virtual void OnBnClickedVideoProperty(int /*index*/, int /*id*/) {}
    virtual void OnFocusWndChanged(int /*index*/, int /*id*/) {}
    virtual void OnSubWndExchanged(int /*first*/, int /*second*/) {}
    virtual void OnSubWinZoom(int /*index*/, int /*id*/, int /*zoomed*/) {}
    virtual void OnSubWinOccupyRoom(int /*index*/, int /*id*/, int /*value*/) {}
    virtual void OnSubWinBoundChanged(int /*index*/) {}
    virtual void VideoWidow_OnLButtonDown(int /*index*/, int /*id*/, tagPOINT& /*point*/) {}
    virtual void VideoWidow_OnLButtonUp(int /*index*/, int /*id*/, tagPOINT& /*point*/) {}
};

class SF_API ISFImagePanelEvent {
public:
    ISFImagePanelEvent() = default;
    ISFImagePanelEvent(const ISFImagePanelEvent&) = default;
    ISFImagePanelEvent& operator=(const ISFImagePanelEvent&) = default;

    virtual void IMGPNL_OnPlayImage(const wchar_t* /*imagePath*/) {}

protected:
    ~ISFImagePanelEvent() = default;
};

// The framework calls nothing on it.
class SF_API ISFPictureExEvent {};

class SF_API ISFVerticalSceneEvent {
public:
    // which: 1 near distance, 0 far distance.
    virtual void OnDistanceChanged(int /*which*/, double /*value*/) {}
    virtual void OnTargetRatioChanged(double /*ground*/, double /*nearRatio*/, double /*farRatio*/,
                                      double /*groundAgain*/) {}
    virtual void OnTiltChanged(double /*tilt*/, double /*cameraHeight*/) {}
    virtual void OnViewAngleChanged(double /*horizontalAngle*/) {}

protected:
    ~ISFVerticalSceneEvent() = default;
};
