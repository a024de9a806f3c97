// The function module for two-way talk, the audio broadcast, local capture and audio playing.
// A talk handle is the address of a listed TalkRecord. A talk rings until the device notifies
// "Answer"; only then does its transmitter send the host's audio and hand the device's audio to
// the host's callback.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "TalkRecords.h"
#include "core/CriticalSectionLock.h"
#include "core/FunMdlBase.h"
#include "modules/talk/RTPUdpMediaTransmiter.h"
#include "modules/talk/TalkAudioSettings.h"

class CDeviceOperation;
class CRenderPoolFunMdl;
class CVideoRender;
struct RequestSendContext;

struct TransmiterRelease {
    void operator()(CRTPUdpMediaTransmiter* transmitter) const { transmitter->Release(); }
};
using TransmiterPtr = std::unique_ptr<CRTPUdpMediaTransmiter, TransmiterRelease>;

// What a talk or a broadcast member holds on its device.
struct TalkPeerLink {
    uint32_t instanceId = 0;
    uint32_t attachId = 0;                // the device quotes it in the talk's notifications
    CDeviceOperation* notify = nullptr;   // the notification operation registered under attachId
};

struct TalkRecord {
    CDevice* device;
    TalkPeerLink link;
    QB_TalkCallback callback = nullptr;
    void* user = nullptr;
    TransmiterPtr transmitter;
    CVideoRender* receiveRender = nullptr;
    TalkAudioSettings audio;              // this talk's own format
    std::string deviceAddress;            // where its media may go: the device's own address,
    std::string allowedMediaAddress;      // or the one the host allowed (may be empty)
};

struct BroadcastRecord {
    CDevice* device;
    TalkPeerLink link;
};

class CTalkFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    ~CTalkFunMdl() override;

    // Takes the module's audio render from the pool.
    int32_t Start() override;
    // Ends every talk and broadcast member, stops capture, gives the render back.
    int32_t Stop() override;
    // Ends the device's talks and its broadcast membership; the others stay.
    int32_t OnDeviceGone(CDevice* device) override;

    // 1, or 0 with QB_ERROR_INVALID_PARAM stored.
    virtual int32_t SetDeviceMode(CDevice* device, int32_t type, void* value);
    // The talk handle, or null with the failure stored.
    virtual void* StartTalk(CDevice* device, const void* params, int32_t flag);
    virtual int32_t SendTalkData(void* handle, const void* data);
    // 0, or QB_ERROR_INVALID_HANDLE (nothing stored).
    virtual int32_t StopTalk(void* handle);
    virtual int32_t StartRecord();
    virtual int32_t StopRecord();
    // The render's result; 0 without a render, and 0 with QB_ERROR_INVALID_PARAM stored for no data.
    virtual int32_t AudioDec(uint8_t* data, int32_t length);
    virtual int32_t AudioDecEx(void* handle, uint8_t* data, int32_t length);
    virtual int32_t AudioBroadcastAddDev(CDevice* device);
    virtual int32_t AudioBroadcastDelDev(CDevice* device);
    // Commands of QB_ControlDevice: refuse a call ({dwSize, channel}), remote talk control.
    virtual int32_t RefuseCall(CDevice* device, const void* params, int32_t waitMs);
    virtual int32_t RemoteTalkControl(CDevice* device, const void* params, int32_t waitMs);

    size_t TalkCount();

private:
    using TalkPtr = std::unique_ptr<TalkRecord>;
    using BroadcastPtr = std::unique_ptr<BroadcastRecord>;

    CRenderPoolFunMdl* RenderPool() const;
    // Reads the device's talk audio format (its encode type into *encodeType when asked); the
    // result becomes the module's current format too.
    TalkAudioSettings ReadTalkFormat(CDevice* device, int32_t* encodeType = nullptr);
    TalkAudioSettings CurrentFormat();

    // The device side of a talk or broadcast member. Each gives 0 or an SDK code.
    int32_t CreatePeerInstance(CDevice* device, int32_t channel, int32_t waitMs, uint32_t* instanceId);
    int32_t AttachState(CDevice* device, TalkPeerLink& link, int32_t waitMs);
    int32_t RegisterNotify(CDevice* device, TalkPeerLink& link, void* context, bool talk);
    int32_t Invite(CDevice* device, const TalkPeerLink& link, int32_t number, int32_t audioPort, int32_t type,
                   const std::string& mediaAddress, int32_t waitMs);
    void Hangup(CDevice* device, uint32_t instanceId, int32_t waitMs);
    void Detach(CDevice* device, TalkPeerLink& link);
    void DestroyInstance(CDevice* device, uint32_t instanceId);
    void StopNotify(TalkPeerLink& link);
    // The end of a talk's device side: hang-up, detach, destroy, the notification. Results ignored.
    void EndTalkPeer(CDevice* device, TalkPeerLink& link);
    // What a failed start or join made on the device, undone.
    void AbandonPeer(CDevice* device, TalkPeerLink& link);

    // Takes the talk out of the list (with a reference on its device when asked); null when it
    // is not listed.
    TalkPtr UnlinkTalk(const void* handle, bool referenceDevice = false);
    int32_t StartTalkSteps(TalkRecord& record, const StartTalkParams& params, uint32_t talkMode);
    // Undoes a failed start: the record is unlisted and everything it made is released.
    void AbandonTalk(TalkRecord* record, uint32_t talkMode);
    // The end of an unlisted talk: the device side, the transmitter, the receive render, and the
    // module render when no talk remains.
    void ReleaseTalk(TalkRecord& record);
    void ReleaseBroadcastMember(BroadcastRecord& record);
    void OpenModuleRender(const TalkAudioSettings& audio, int32_t* result);
    void CloseModuleRenderIfIdle();
    CVideoRender* ModuleRender();
    // Ends local capture when it runs; its last block has been delivered when this returns.
    void StopCapture();
    void ReleaseReceiveRender(TalkRecord& record);

    // The device's talk-state notification for a talk.
    static int32_t OnTalkNotify(CDeviceOperation*, const uint8_t* answer, uint32_t length,
                                const RequestSendContext*, void* record);
    static int32_t OnBroadcastNotify(CDeviceOperation*, const uint8_t* answer, uint32_t length,
                                     const RequestSendContext*, void* record);
    static int32_t OnRtpFrame(CRTPUdpMediaTransmiter* transmitter, const uint8_t* data, uint32_t length,
                              const int32_t* type, void* module);
    int32_t OnMediaReceived(CRTPUdpMediaTransmiter* transmitter, const uint8_t* data, uint32_t length, int32_t type);
    static void OnAudioCaptured(const uint8_t* block, int32_t length, void* module);

    // The talk list; locked only while it is searched or changed, and while a block is sent.
    CCriticalSectionLock m_talkLock;
    std::list<TalkPtr> m_talks;
    // Held across the release of talks, so that a device's logout waits for a release of one of
    // its talks that runs at the same time.
    std::mutex m_talkReleaseLock;

    // The broadcast list and the transmitter all its members share.
    CCriticalSectionLock m_broadcastLock;
    std::list<BroadcastPtr> m_broadcast;
    TransmiterPtr m_broadcastTransmiter;
    BroadcastAddr m_broadcastAddr{sizeof(BroadcastAddr), {}, 0, 0};

    // The format of the latest talk start or broadcast join: what capture and QB_AudioDec use.
    std::mutex m_formatLock;
    TalkAudioSettings m_format;

    // The module's own audio render, for QB_AudioDec and for capture.
    std::recursive_mutex m_renderLock;
    CVideoRender* m_audioRender = nullptr;
    // Local capture: one start or stop at a time.
    std::mutex m_captureLock;
    bool m_capturing = false;
};
