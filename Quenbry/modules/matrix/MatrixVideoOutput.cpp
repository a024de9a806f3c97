// Video-output capabilities and settings.
#include <cstring>

#include "modules/matrix/MatrixFunMdl.h"
#include "modules/matrix/MatrixInstance.h"
#include "ParamConvert.h"
#include "devVideoOutput/ReqDevVideoOutputGetCaps.h"
#include "devVideoOutput/ReqDevVideoOutputSetters.h"

// The capability record is built from four fields of the device's answer, in the order SetColor,
// SetMargin, Layers and PowerMode, and it is converted into the host's record only when the
// request returns 0.
int32_t CMatrixFunMdl::GetVideoOutputCaps(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    VideoOutputChannelQuery query{sizeof(VideoOutputChannelQuery), 0};
    ParamConvertVideoOutputChannel(static_cast<const VideoOutputChannelQuery*>(input), &query);
    CVideoOutputInstance instance(m_context, device, 0, ChannelInstanceParams<CVideoOutputInstance>(query.nChannel));
    if (instance.Result() != 0) return instance.Result();
    CReqDevVideoOutputGetCaps request;
    request.SetEnvelope(Envelope(device, instance.Id()));
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0) {
        const VideoOutputCaps caps{sizeof(VideoOutputCaps), request.SetColor(), request.SetMargin(), request.Layers(),
                                   request.PowerMode()};
        ParamConvertVideoOutputCaps(&caps, static_cast<VideoOutputCaps*>(output));
    }
    return result;
}

namespace {

// Copies surface, enable and z-order directly. The source and destination rectangles are copied
// byte-wise only when their pointers are set; otherwise they stay zero from value-initialisation.
VideoOutputLayout LayoutOf(const VideoOutputLayoutParam& param) {
    VideoOutputLayout layout{};
    layout.surface = param.nSurface;
    layout.enable = param.bEnable;
    layout.zOrder = param.nZOrder;
    if (param.pSource) std::memcpy(&layout.source, param.pSource, sizeof layout.source);
    if (param.pDestination) std::memcpy(&layout.destination, param.pDestination, sizeof layout.destination);
    return layout;
}

}  // namespace

// Each part of the setting is sent as its own request, and only when it is present: the margin,
// colour, background, size and layout when their pointers are non-null, and the adapter when
// nAdapter is zero or more. A setting with no parts present sends nothing and returns 0. The
// output record must be present but is never written.
int32_t CMatrixFunMdl::SetVideoOutput(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    VideoOutputSettingCopy copy;
    ParamConvertVideoOutputSetting(static_cast<const VideoOutputSetting*>(input), &copy);
    // A reference into copy, which stays alive for every request below.
    const VideoOutputSetting& setting = copy.setting;
    CVideoOutputInstance instance(m_context, device, 0, ChannelInstanceParams<CVideoOutputInstance>(setting.nChannel));
    if (instance.Result() != 0) return instance.Result();

    // The options go one request at a time, in this order; the first refusal ends the call.
    int32_t result = 0;
    // Stores each reply in result and goes on for any reply of zero or more. A positive reply
    // therefore does not stop the later requests, and the last reply sent is what the method
    // returns.
    auto send = [&](auto& request) {
        result = Dispatch()->SendRequestAndWait(device, &request, kDefaultWait);
        return result >= 0;
    };
    if (setting.pMargin) {
        CReqDevVideoOutputSetMargin request;
        request.SetParams(Envelope(device, instance.Id()), *setting.pMargin);
        if (!send(request)) return result;
    }
    if (setting.pColor) {
        CReqDevVideoOutputSetColor request;
        request.SetParams(Envelope(device, instance.Id()), *setting.pColor);
        if (!send(request)) return result;
    }
    if (setting.pBackground) {
        CReqDevVideoOutputSetBackgroundColor request;
        request.SetParams(Envelope(device, instance.Id()), *setting.pBackground);
        if (!send(request)) return result;
    }
    if (setting.pSize) {
        CReqDevVideoOutputSetSize request;
        request.SetParams(Envelope(device, instance.Id()), *setting.pSize);
        if (!send(request)) return result;
    }
    if (setting.nAdapter >= 0) {
        CReqDevVideoOutputAdapter request(false);
        request.SetParams(Envelope(device, instance.Id()), setting.nAdapter);
        if (!send(request)) return result;
    }
    if (setting.pLayout) {
        CReqDevVideoOutputLayout request;
        request.SetParams(Envelope(device, instance.Id()), LayoutOf(*setting.pLayout));
        if (!send(request)) return result;
    }
    return result;
}
