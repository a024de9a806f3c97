// The "VideoTalkPeer" requests of the talk module: the instance, the state link, the invitation,
// the call's end, and the two commands of QB_ControlDevice.
#include <cstring>

#include "ParamConvert.h"
#include "core/ReqGeneric.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/DeviceOperation.h"
#include "generic/GenericConverters.h"
#include "modules/talk/TalkFunMdl.h"
#include "VideoTalkPeer/ReqVideoTalkPeerAttachState.h"
#include "VideoTalkPeer/ReqVideoTalkPeerCalls.h"
#include "VideoTalkPeer/ReqVideoTalkPeerFactoryInstance.h"
#include "VideoTalkPeer/ReqVideoTalkPeerInvite.h"

// Sends the factory-instance request for the channel and waits up to waitMs. The new instance's id
// reaches *instanceId only on success and is 0 on any failure; Hangup and DestroyInstance skip an
// id of 0.
int32_t CTalkFunMdl::CreatePeerInstance(CDevice* device, int32_t channel, int32_t waitMs, uint32_t* instanceId) {
    CReqVideoTalkPeerFactoryInstance request;
    request.SetParams(Envelope(device), channel);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, waitMs);
    *instanceId = result == 0 ? request.ObjectId() : 0;
    return result;
}

// The envelope is built once, so its request id is both the request's own id and the attach id it
// carries. That id becomes link.attachId only when the device accepts, so Detach, which skips 0,
// never detaches a link the device refused.
int32_t CTalkFunMdl::AttachState(CDevice* device, TalkPeerLink& link, int32_t waitMs) {
    CReqVideoTalkPeerAttachState request;
    const CReqEnvelope envelope = Envelope(device, link.instanceId);
    request.SetParams(envelope, envelope.requestId);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, waitMs);
    if (result == 0) link.attachId = envelope.requestId;
    return result;
}

// Creates a callback operation keyed by link.attachId, so the notifications the device quotes with
// that id reach OnTalkNotify or OnBroadcastNotify with context as their user value. It reads
// attachId, so it belongs after a successful AttachState. A null operation is reported as
// QB_ERROR_SEND_FAILED.
int32_t CTalkFunMdl::RegisterNotify(CDevice* device, TalkPeerLink& link, void* context, bool talk) {
    RequestSendContext notify;
    notify.callback = talk ? &CTalkFunMdl::OnTalkNotify : &CTalkFunMdl::OnBroadcastNotify;
    notify.userValue = context;
    notify.requestId = link.attachId;
    notify.key = link.attachId;
    link.notify = device->CreateOperation(&notify, kCallbackOperation);
    return link.notify != nullptr ? 0 : QB_ERROR_SEND_FAILED;
}

int32_t CTalkFunMdl::Invite(CDevice* device, const TalkPeerLink& link, int32_t number, int32_t audioPort, int32_t type,
                            const std::string& mediaAddress, int32_t waitMs) {
    // The invitation carries the device's own talk formats. Audio words 0 to 3 become codec,
    // frequency, depth and packet period; video words 0 and 1 become codec and frequency.
    const TalkFormatRecord audio = device->TalkFormat();
    const TalkVideoFormatRecord video = device->TalkVideoFormat();
    TalkInviteParam param{};
    param.number = number;
    param.audioPort = audioPort;
    // param is zero-initialised and at most size-1 bytes are copied, so mediaAddr stays
    // terminated; a longer address is cut.
    std::strncpy(param.mediaAddr, mediaAddress.c_str(), sizeof param.mediaAddr - 1);
    param.talkType = type;
    param.audioCodec = static_cast<int32_t>(audio.words[0]);
    param.audioFrequency = static_cast<int32_t>(audio.words[1]);
    param.audioDepth = static_cast<int32_t>(audio.words[2]);
    param.audioPacketPeriod = static_cast<int32_t>(audio.words[3]);
    param.videoCodec = static_cast<int32_t>(video.words[0]);
    param.videoFrequency = static_cast<int32_t>(video.words[1]);
    CReqVideoTalkPeerInvite request;
    request.SetParams(Envelope(device, link.instanceId), param);
    return Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

// Skips an instance id of 0, so a link that was never created or has already ended sends no
// hang-up; the result is ignored.
void CTalkFunMdl::Hangup(CDevice* device, uint32_t instanceId, int32_t waitMs) {
    if (instanceId == 0) return;
    CReqVideoTalkPeerHangup request;
    request.SetParams(Envelope(device, instanceId));
    Dispatch()->SendRequestAndWait(device, &request, waitMs);
}

// Waits kReleaseWaitMs whatever the caller's wait, and ignores the result.
void CTalkFunMdl::DestroyInstance(CDevice* device, uint32_t instanceId) {
    if (instanceId == 0) return;
    CReqVideoTalkPeerDestroy request;
    request.SetParams(Envelope(device, instanceId));
    Dispatch()->SendRequestAndWait(device, &request, kReleaseWaitMs);
}

// Sends the detach with the stored attach id, then clears it, so a second Detach on the same link
// sends nothing.
void CTalkFunMdl::Detach(CDevice* device, TalkPeerLink& link) {
    if (link.attachId == 0) return;
    CReqVideoTalkPeerDetachState detach;
    detach.SetParams(Envelope(device, link.instanceId), link.attachId);
    Dispatch()->SendRequestAndWait(device, &detach, kReleaseWaitMs);
    link.attachId = 0;
}

void CTalkFunMdl::StopNotify(TalkPeerLink& link) {
    if (link.notify == nullptr) return;
    // Once stopped, no notification reaches the talk's record any more.
    link.notify->Stop();
    // Cleared so a second StopNotify returns at once.
    link.notify = nullptr;
}

void CTalkFunMdl::EndTalkPeer(CDevice* device, TalkPeerLink& link) {
    // The device's own "Hangup" state still reaches the host: the notification stops last.
    Hangup(device, link.instanceId, kDefaultWait);
    Detach(device, link);
    DestroyInstance(device, link.instanceId);
    // Zeroed after the destroy, so a later EndTalkPeer or AbandonPeer on the same link skips both
    // hang-up and destroy.
    link.instanceId = 0;
    StopNotify(link);
}

// Unlike EndTalkPeer, sends no hang-up and stops the notification first, so no state from the
// abandoned peer reaches its record while detach and destroy run.
void CTalkFunMdl::AbandonPeer(CDevice* device, TalkPeerLink& link) {
    StopNotify(link);
    Detach(device, link);
    DestroyInstance(device, link.instanceId);
    link.instanceId = 0;
}

// The checks run in this order: a null device gives QB_ERROR_INVALID_HANDLE, null params give
// QB_ERROR_INVALID_PARAM, and a missing "VideoTalkPeer.refuse" method returns CheckMethod's code
// unchanged. Only after that is the host's record converted and an instance made on its channel.
int32_t CTalkFunMdl::RefuseCall(CDevice* device, const void* params, int32_t waitMs) {
    if (device == nullptr) return QB_ERROR_INVALID_HANDLE;
    if (params == nullptr) return QB_ERROR_INVALID_PARAM;
    if (const int32_t refused = CheckMethod(device, "VideoTalkPeer.refuse", kDefaultWait)) return refused;
    TalkRefuseParams local{sizeof(TalkRefuseParams), 0};
    ParamConvertTalkRefuse(static_cast<const TalkRefuseParams*>(params), &local);
    uint32_t instanceId = 0;
    if (const int32_t created = CreatePeerInstance(device, local.nChannel, waitMs, &instanceId)) return created;
    // Success without an instance id ends the call with 0 and no refusal sent.
    if (instanceId == 0) return 0;
    CReqVideoTalkPeerRefuse refuse;
    refuse.SetParams(Envelope(device, instanceId));
    const int32_t result = Dispatch()->SendRequestAndWait(device, &refuse, waitMs);
    // The instance is destroyed whatever the refusal's result, and the refusal's result, not the
    // destroy's, is returned.
    DestroyInstance(device, instanceId);
    return result;
}

// Always makes its instance on channel 0, before the host's record is read. The action goes out as
// the JSON params of a generic "VideoTalkPeer.remoteTalkControl" request.
int32_t CTalkFunMdl::RemoteTalkControl(CDevice* device, const void* params, int32_t waitMs) {
    if (device == nullptr) return QB_ERROR_INVALID_HANDLE;
    if (params == nullptr) return QB_ERROR_INVALID_PARAM;
    if (const int32_t refused = CheckMethod(device, "VideoTalkPeer.remoteTalkControl", kDefaultWait)) return refused;
    uint32_t instanceId = 0;
    if (const int32_t created = CreatePeerInstance(device, 0, waitMs, &instanceId)) return created;
    if (instanceId == 0) return 0;
    QB_TalkControlParam local{sizeof(QB_TalkControlParam), 0};
    uint32_t size = 0;
    // Reads the host's leading size word with memcpy, so the record's alignment does not matter.
    std::memcpy(&size, params, sizeof size);
    // nAction is taken only when the host's size covers the whole local record; any smaller size
    // sends action 0.
    if (size >= sizeof local) local.nAction = static_cast<const QB_TalkControlParam*>(params)->nAction;
    Json::Value encoded;
    EncodeVideoTalkPeerRemoteTalkControlParams(encoded, local);
    CReqGeneric request("VideoTalkPeer.remoteTalkControl");
    request.SetEnvelope(Envelope(device, instanceId));
    request.SetParams(encoded);
    const int32_t result = Dispatch()->SendRequestAndWait(device, &request, waitMs);
    DestroyInstance(device, instanceId);
    return result;
}
