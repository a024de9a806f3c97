/*
 * Runs the talk module: it holds one module audio render for its lifetime, stores each device's
 * talk settings, and starts, feeds and ends talks with devices. Each talk is a TalkRecord in
 * m_talks, guarded by m_talkLock, and owns an RTP transmitter and an optional receive render. Its
 * handle is the record's address. The transmitter starts only when the device's answer
 * notification names an allowed address. Records are always taken out of their list before they
 * are torn down, and teardowns are serialized by m_talkReleaseLock. As a result, callbacks that
 * look a record up under the list lock find nothing once its end has begun.
 */
#include "modules/talk/TalkFunMdl.h"

#include <cstring>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "Net/TcpSocket.h"
#include "ParamConvert.h"
#include "SdkLog.h"
#include "client/ReqClientNotifyTalkState.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "device/DeviceOperation.h"
#include "exports/LastError.h"
#include "modules/renderpool/RenderPoolFunMdl.h"
#include "modules/talk/AacEncoder.h"

namespace {

// Records the error for the host and returns the null handle that StartTalk's callers see on
// failure.
void* Refuse(int32_t code) {
    SetSdkLastError(code);
    return nullptr;
}

// Reads the leading 32-bit size field of a host record. memcpy makes no assumption about the
// record's alignment.
uint32_t SizeOf(const void* record) {
    uint32_t size = 0;
    std::memcpy(&size, record, sizeof size);
    return size;
}

// A window of 0 means none: the pool is given -1, the play library's "no window".
void* RenderWindow(void* window) { return window != nullptr ? window : reinterpret_cast<void*>(intptr_t{-1}); }

}  // namespace

// Only ownership is dropped here; the device-side teardown was Stop's job.
CTalkFunMdl::~CTalkFunMdl() {
    // The manager stopped the module before it goes; nothing can be sent any more.
    m_talks.clear();
    m_broadcast.clear();
}

CRenderPoolFunMdl* CTalkFunMdl::RenderPool() const {
    return static_cast<CRenderPoolFunMdl*>(m_context->Module(kSlotRenderPool));
}

// If the pool is exhausted, m_audioRender stays null, and Start still returns 0. Talks that need
// the module render then fail in OpenModuleRender with QB_ERROR_NO_TALK_RENDER.
int32_t CTalkFunMdl::Start() {
    AacEncoderInit();
    std::lock_guard lock(m_renderLock);
    CVideoRender* render = RenderPool()->AcquireRender(RenderWindow(nullptr));
    m_audioRender = render == CRenderPoolFunMdl::RenderPoolExhausted() ? nullptr : render;
    return 0;
}

int32_t CTalkFunMdl::Stop() {
    // First, so that no captured block reaches a talk or the broadcast while they end.
    StopCapture();
    // Talks are moved out under m_talkLock and released after it is dropped. Releasing joins
    // receive threads that may be waiting for m_talkLock in OnMediaReceived, so holding it here
    // could block both sides.
    std::vector<TalkPtr> talks;
    {
        CCriticalSectionLockGuard guard(&m_talkLock);
        for (TalkPtr& talk : m_talks) talks.push_back(std::move(talk));
        m_talks.clear();
    }
    {
        std::lock_guard release(m_talkReleaseLock);
        for (TalkPtr& talk : talks) ReleaseTalk(*talk);
    }
    std::vector<BroadcastPtr> members;
    {
        CCriticalSectionLockGuard guard(&m_broadcastLock);
        for (BroadcastPtr& member : m_broadcast) members.push_back(std::move(member));
        m_broadcast.clear();
    }
    // Members are released without m_broadcastLock held. ReleaseBroadcastMember takes that lock
    // itself, only to drop the transmitter.
    for (BroadcastPtr& member : members) ReleaseBroadcastMember(*member);
    {
        std::lock_guard lock(m_renderLock);
        // The pool may have been stopped first and freed the render with its others.
        if (m_audioRender != nullptr && RenderPool()->Holds(m_audioRender)) {
            // An idle render was already closed by CloseModuleRenderIfIdle. It is only closed here
            // if a talk still kept it open.
            if (m_audioRender->IsOpen()) {
                m_audioRender->CloseSound();
                m_audioRender->Close();
            }
            RenderPool()->ReleaseRender(m_audioRender);
        }
        m_audioRender = nullptr;
    }
    // Pairs with AacEncoderInit in Start.
    AacEncoderCleanup();
    return 0;
}

int32_t CTalkFunMdl::OnDeviceGone(CDevice* device) {
    std::vector<TalkPtr> talks;
    {
        CCriticalSectionLockGuard guard(&m_talkLock);
        // Every talk of the device is collected, not just the first. The list is walked with
        // erase's returned iterator so that none is skipped.
        for (auto it = m_talks.begin(); it != m_talks.end();) {
            if ((*it)->device == device) {
                talks.push_back(std::move(*it));
                it = m_talks.erase(it);
            } else {
                ++it;
            }
        }
    }
    {
        std::lock_guard release(m_talkReleaseLock);
        for (TalkPtr& talk : talks) ReleaseTalk(*talk);
    }
    // Broadcast membership ends as well, and the result is 0 whether or not the device had any
    // talk.
    AudioBroadcastDelDev(device);
    return 0;
}

size_t CTalkFunMdl::TalkCount() {
    CCriticalSectionLockGuard guard(&m_talkLock);
    return m_talks.size();
}

// ---- Settings ----

int32_t CTalkFunMdl::SetDeviceMode(CDevice* device, int32_t type, void* value) {
    // Rejections return 0 and set the last error. Handled settings return 1, and unknown types
    // also return 1 without changing anything.
    const auto fail = [] {
        SetSdkLastError(QB_ERROR_INVALID_PARAM);
        return 0;
    };
    switch (type) {
    case QB_TALK_MODE_0:
    case QB_TALK_MODE_1:
        // The mode stored is the setting type's own value.
        device->SetTalkMode(static_cast<uint32_t>(type));
        return 1;
    case QB_TALK_AUDIO_FORMAT: {
        if (value == nullptr || SizeOf(value) == 0) return fail();
        TalkAudioFormat format{};
        format.dwSize = sizeof format;
        ParamConvertTalkAudioFormat(static_cast<const TalkAudioFormat*>(value), &format);
        TalkFormatRecord stored;
        // Six words are stored, but ReadTalkFormat reads back only the first three.
        const int32_t words[] = {format.nEncodeType,    format.nSampleRate,  format.nBitsPerSample,
                                 format.nPacketPeriod, format.nReserved[0], format.nReserved[1]};
        for (size_t i = 0; i < std::size(words); ++i) stored.words[i] = static_cast<uint32_t>(words[i]);
        device->SetTalkFormat(stored);
        return 1;
    }
    case QB_TALK_VIDEO_FORMAT: {
        // A size that reads as negative or zero as int32 is refused, as well as zero.
        if (value == nullptr || static_cast<int32_t>(SizeOf(value)) <= 0) return fail();
        TalkVideoFormat format{};
        format.dwSize = sizeof format;
        ParamConvertTalkVideoFormat(static_cast<const TalkVideoFormat*>(value), &format);
        TalkVideoFormatRecord stored;
        stored.words[0] = static_cast<uint32_t>(format.nCompression);
        stored.words[1] = static_cast<uint32_t>(format.nFrequency);
        device->SetTalkVideoFormat(stored);
        return 1;
    }
    case QB_TALK_BROADCAST_ADDR: {
        if (value == nullptr || static_cast<int32_t>(SizeOf(value)) <= 0) return fail();
        BroadcastAddr address{};
        address.dwSize = sizeof address;
        ParamConvertBroadcastAddr(static_cast<const BroadcastAddr*>(value), &address);
        // Taken under m_broadcastLock because AudioBroadcastAddDev copies the address under the
        // same lock.
        CCriticalSectionLockGuard guard(&m_broadcastLock);
        m_broadcastAddr = address;
        return 1;
    }
    default:
        return 1;
    }
}

// m_format is shared by the whole module, so each device read updates it for every later use. The
// last read wins. A format with an encode type talk does not know leaves the previous type, rate
// and bits in place.
TalkAudioSettings CTalkFunMdl::ReadTalkFormat(CDevice* device, int32_t* encodeType) {
    const TalkFormatRecord stored = device->TalkFormat();
    TalkAudioFormat format{};
    format.dwSize = sizeof format;
    format.nEncodeType = static_cast<int32_t>(stored.words[0]);
    format.nSampleRate = static_cast<int32_t>(stored.words[1]);
    format.nBitsPerSample = static_cast<int32_t>(stored.words[2]);
    if (encodeType != nullptr) *encodeType = format.nEncodeType;
    std::lock_guard lock(m_formatLock);
    m_format = TalkAudioSettingsFor(format, m_format);
    return m_format;
}

TalkAudioSettings CTalkFunMdl::CurrentFormat() {
    std::lock_guard lock(m_formatLock);
    return m_format;
}

// ---- Talk ----

void* CTalkFunMdl::StartTalk(CDevice* device, const void* params, int32_t flag) {
    // The checks run in this order: device, then the device's support for invite, then the host's
    // parameters. A zero flag is refused as an invalid parameter.
    if (!device) return Refuse(QB_ERROR_INVALID_HANDLE);
    if (const int32_t refused = CheckMethod(device, "VideoTalkPeer.invite", kDefaultWait)) return Refuse(refused);
    if (params == nullptr || SizeOf(params) == 0 || flag == 0) return Refuse(QB_ERROR_INVALID_PARAM);

    StartTalkParams local{};
    local.dwSize = sizeof local;
    ParamConvertStartTalk(static_cast<const StartTalkParams*>(params), &local);
    int32_t encodeType = 0;
    const TalkAudioSettings audio = ReadTalkFormat(device, &encodeType);
    // Talk audio goes out as PCM only.
    if (encodeType != 0) return Refuse(QB_ERROR_UNKNOWN_TYPE);

    // In mode 1 a talk uses neither the module render nor a receive render, and later steps skip
    // them.
    const uint32_t talkMode = device->TalkMode();
    if (talkMode != 1) {
        int32_t opened = 0;
        OpenModuleRender(audio, &opened);
        if (opened != 0) return Refuse(opened);
    }

    // If either allocation fails, nothing is listed. The module render is closed again only when
    // no other talk is listed.
    TalkPtr owned(new (std::nothrow) TalkRecord{device, {}, local.pfnCallback, local.pUser, nullptr, nullptr, audio,
                                                device->Address(), local.szAllowedMediaAddr});
    CRTPUdpMediaTransmiter* transmitter = owned ? new (std::nothrow) CRTPUdpMediaTransmiter(true, true) : nullptr;
    if (!transmitter) {
        if (talkMode != 1) CloseModuleRenderIfIdle();
        return Refuse(QB_ERROR_CREATE_FAILED);
    }
    owned->transmitter.reset(transmitter);
    // The video port is the audio port plus one. For example, RTP port 5000 gives 5000 for audio
    // and 5001 for video.
    transmitter->SetPorts(static_cast<uint16_t>(local.nRtpPort), static_cast<uint16_t>(local.nRtpPort + 1));
    transmitter->SetCallback(&CTalkFunMdl::OnRtpFrame, this);
    // The record is listed before the device steps, so that a notification arriving during Invite
    // finds a live record through its context pointer.
    TalkRecord* record = owned.get();
    {
        CCriticalSectionLockGuard guard(&m_talkLock);
        m_talks.push_back(std::move(owned));
    }

    const int32_t result = StartTalkSteps(*record, local, talkMode);
    if (result != 0) {
        AbandonTalk(record, talkMode);
        return Refuse(result);
    }
    return record;
}

// Returns the first nonzero step result and cleans up nothing itself. The caller's AbandonTalk
// undoes whatever steps were done.
int32_t CTalkFunMdl::StartTalkSteps(TalkRecord& record, const StartTalkParams& params, uint32_t talkMode) {
    CDevice* device = record.device;
    const int32_t waitMs = params.nWaitMs;
    if (CreatePeerInstance(device, params.nChannel, waitMs, &record.link.instanceId) != 0) return QB_ERROR_NO_INSTANCE;
    if (const int32_t attached = AttachState(device, record.link, waitMs)) return attached;
    if (const int32_t registered = RegisterNotify(device, record.link, &record, true)) return registered;

    std::string mediaAddress = params.szMediaAddr;
    // An empty media address falls back to the local IP of the device's main connection. If there
    // is none, the empty address is sent.
    if (mediaAddress.empty() && device->MainConnection() != nullptr) {
        const char* local = device->MainConnection()->GetLocalIp();
        if (local != nullptr) mediaAddress = local;
    }
    if (const int32_t invited = Invite(device, record.link, params.nChannel, static_cast<int32_t>(params.nRtpPort), 0,
                                       mediaAddress, waitMs))
        return invited;

    if (talkMode == 1) return 0;
    // Each talk gets its own receive render, on the host's window or on -1 when none is given.
    // AudioDecEx feeds it.
    CVideoRender* render = RenderPool()->AcquireRender(RenderWindow(params.hWnd));
    if (render == nullptr || render == CRenderPoolFunMdl::RenderPoolExhausted()) return QB_ERROR_NO_RENDER;
    record.receiveRender = render;
    if (render->Open(0, 3) < 0) return QB_ERROR_OPEN_RENDER_FAILED;
    return 0;
}

// A null handle never matches, and a handle not listed returns null. So a second stop of one talk,
// or a stop after OnDeviceGone, finds nothing.
CTalkFunMdl::TalkPtr CTalkFunMdl::UnlinkTalk(const void* handle, bool referenceDevice) {
    CCriticalSectionLockGuard guard(&m_talkLock);
    for (auto it = m_talks.begin(); it != m_talks.end(); ++it) {
        if (handle == nullptr || it->get() != handle) continue;
        TalkPtr owned = std::move(*it);
        m_talks.erase(it);
        // Listed, so the device is still there; the reference keeps it until the talk is ended.
        if (referenceDevice) owned->device->AddRef();
        return owned;
    }
    return nullptr;
}

// Does nothing when Stop or OnDeviceGone has already unlinked the record. Otherwise the record
// would be released twice.
void CTalkFunMdl::AbandonTalk(TalkRecord* record, uint32_t talkMode) {
    TalkPtr owned = UnlinkTalk(record);
    if (!owned) return;
    std::lock_guard release(m_talkReleaseLock);
    AbandonPeer(owned->device, owned->link);
    owned->transmitter.reset();
    ReleaseReceiveRender(*owned);
    if (talkMode != 1) CloseModuleRenderIfIdle();
}

// m_talkLock stays held through the whole send, which also keeps OnMediaReceived and other lookups
// waiting meanwhile.
int32_t CTalkFunMdl::SendTalkData(void* handle, const void* data) {
    CCriticalSectionLockGuard guard(&m_talkLock);
    TalkRecord* record = nullptr;
    for (const TalkPtr& talk : m_talks)
        if (handle != nullptr && talk.get() == handle) record = talk.get();
    if (record == nullptr) return QB_ERROR_INVALID_HANDLE;
    if (data == nullptr || SizeOf(data) == 0) return QB_ERROR_INVALID_PARAM;
    SendTalkDataParams local{};
    local.dwSize = sizeof local;
    ParamConvertSendTalkData(static_cast<const SendTalkDataParams*>(data), &local);
    if (!record->transmitter) return QB_ERROR_INVALID_HANDLE;
    // The transmitter is started only by an accepted answer notification, so data sent before that
    // is refused.
    if (!record->transmitter->Started()) return QB_ERROR_TALK_NOT_STARTED;
    // The transmitter would drop such a block without a word: the host is told instead.
    if (local.pData == nullptr || local.nLength == 0 || local.nLength > CRTPUdpMediaTransmiter::kMaxAudioBlock)
        return QB_ERROR_INVALID_PARAM;
    // Held while the block goes out, so that a stop cannot free the transmitter under it.
    record->transmitter->SendAudio(local.pData, local.nLength);
    return 0;
}

// The device reference taken in UnlinkTalk lets the teardown use the device, and it is dropped
// only after the teardown.
int32_t CTalkFunMdl::StopTalk(void* handle) {
    TalkPtr owned = UnlinkTalk(handle, true);
    if (!owned) return QB_ERROR_INVALID_HANDLE;
    CDevice* device = owned->device;
    {
        std::lock_guard release(m_talkReleaseLock);
        ReleaseTalk(*owned);
    }
    device->Release();
    return 0;
}

void CTalkFunMdl::ReleaseTalk(TalkRecord& record) {
    // The peer is ended before the transmitter goes, so that the device stops sending first.
    EndTalkPeer(record.device, record.link);
    // Joins the transmitter's receive threads: no frame of this talk reaches the host afterwards.
    record.transmitter.reset();
    ReleaseReceiveRender(record);
    // The record is already unlinked, so ending the last talk closes the shared module render.
    CloseModuleRenderIfIdle();
}

void CTalkFunMdl::ReleaseReceiveRender(TalkRecord& record) {
    // Talks in mode 1 never acquire a receive render and return here.
    if (record.receiveRender == nullptr) return;
    if (record.receiveRender->IsOpen()) record.receiveRender->Close();
    RenderPool()->ReleaseRender(record.receiveRender);
    record.receiveRender = nullptr;
}

// Errors come back through result, and result is 0 both when the render opens now and when it was
// already open.
void CTalkFunMdl::OpenModuleRender(const TalkAudioSettings& audio, int32_t* result) {
    std::lock_guard lock(m_renderLock);
    if (m_audioRender == nullptr) {
        *result = QB_ERROR_NO_TALK_RENDER;
        return;
    }
    // One render serves every talk: a second talk finds it open already.
    if (m_audioRender->IsOpen()) {
        *result = 0;
        return;
    }
    // The mode comes from TalkRenderMode, so the audio settings of the first talk to open the
    // render decide it.
    if (m_audioRender->Open(0, TalkRenderMode(audio)) < 0) {
        *result = QB_ERROR_OPEN_SOUND_FAILED;
        return;
    }
    SDK_LOG(kLogDebug, 0, "Start Decode.\n");
    *result = 0;
}

void CTalkFunMdl::CloseModuleRenderIfIdle() {
    // Talks are counted under m_talkLock before m_renderLock is taken, so the two locks are never
    // held together.
    if (TalkCount() != 0) return;
    std::lock_guard lock(m_renderLock);
    if (m_audioRender == nullptr || !m_audioRender->IsOpen()) return;
    m_audioRender->CloseSound();
    m_audioRender->Close();
}

// ---- Notifications and media ----

int32_t CTalkFunMdl::OnTalkNotify(CDeviceOperation*, const uint8_t* answer, uint32_t length,
                                  const RequestSendContext*, void* context) {
    // The context is the record registered in StartTalkSteps. A notification that does not parse
    // is ignored and gets 0.
    auto* record = static_cast<TalkRecord*>(context);
    CReqClientNotifyTalkState notify;
    if (record == nullptr || notify.Parse(reinterpret_cast<const char*>(answer), length) != 0) return 0;
    const TalkStateInfo& state = notify.StateInfo();
    // Only the first answer starts the media. Answers arriving after the start change no peer.
    if (record->transmitter && state.state == TALK_STATE_ANSWER && !record->transmitter->Started()) {
        // strnlen bounds the copy to the field, so text that is not terminated cannot run past it.
        const std::string address(state.mediaAddr, strnlen(state.mediaAddr, sizeof state.mediaAddr));
        // The notification must not turn the microphone's audio to any address it likes.
        if (TalkMediaAddressAllowed(address, record->deviceAddress, record->allowedMediaAddress)) {
            record->transmitter->SetPeer(address.c_str(), state.audioPort, state.videoPort);
            if (record->transmitter->Start() != 0)
                SDK_LOG(kLogError, 0, "talk media to %s:%d could not start", address.c_str(), state.audioPort);
        } else {
            SDK_LOG(kLogWarning, 0, "talk media address %s refused: neither the device's nor allowed", address.c_str());
        }
    }
    // Every parsed notification reaches the host as a state event carrying the int 1, whatever the
    // state and whether or not the media started.
    if (record->callback != nullptr) {
        int32_t one = 1;
        record->callback(record, QB_TALK_DATA_STATE, reinterpret_cast<const uint8_t*>(&one), sizeof one, 0,
                         record->user);
    }
    return 0;
}

int32_t CTalkFunMdl::OnBroadcastNotify(CDeviceOperation*, const uint8_t* answer, uint32_t length,
                                       const RequestSendContext*, void*) {
    // A member has neither a transmitter of its own nor a callback: the state is only read.
    CReqClientNotifyTalkState notify;
    // The parse result is not used, and 0 is always returned.
    notify.Parse(reinterpret_cast<const char*>(answer), length);
    return 0;
}

// Static trampoline for the transmitter. module is the context given to SetCallback, and type
// points to the frame's media type.
int32_t CTalkFunMdl::OnRtpFrame(CRTPUdpMediaTransmiter* transmitter, const uint8_t* data, uint32_t length,
                                const int32_t* type, void* module) {
    if (module == nullptr || type == nullptr) return 0;
    return static_cast<CTalkFunMdl*>(module)->OnMediaReceived(transmitter, data, length, *type);
}

int32_t CTalkFunMdl::OnMediaReceived(CRTPUdpMediaTransmiter* transmitter, const uint8_t* data, uint32_t length,
                                     int32_t type) {
    // The talk is found by its transmitter pointer. A talk already unlinked is not found, so its
    // late frames reach no callback. Type 'A' is delivered as audio, and any other type as other
    // data.
    void* handle = nullptr;
    QB_TalkCallback callback = nullptr;
    void* user = nullptr;
    {
        CCriticalSectionLockGuard guard(&m_talkLock);
        for (const TalkPtr& talk : m_talks) {
            if (talk->transmitter.get() != transmitter) continue;
            handle = talk.get();
            callback = talk->callback;
            user = talk->user;
            break;
        }
    }
    // Called with no lock held; the talk's end joins this thread before the record goes.
    if (callback != nullptr)
        callback(handle, type == 'A' ? QB_TALK_DATA_AUDIO : QB_TALK_DATA_OTHER, data, static_cast<int32_t>(length), 0,
                 user);
    return 0;
}
