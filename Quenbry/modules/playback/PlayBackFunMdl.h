// The function module for playback of recorded files: one file by its RTSP URL, shown through a
// render and handed to the host's callbacks, with pause, speed, single step, seek and the time
// of the frame on screen; or every recording of a channel's span, one after the other, handed to
// the host's data and position callbacks only. The play handle is the stream's address.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "RecordFileRecords.h"
#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"
#include "modules/realplay/OperateStream.h"
#include "quenbry/quenbry.h"

class CVideoRender;
class CRenderPoolFunMdl;

// The speed of a speed step: 2 to the power of the step, backward for a negative step.
struct PlaySpeed {
    float speed;
    uint32_t backward;
};
PlaySpeed SpeedFromStep(int32_t step);
// A local calendar time as the stream's server clock (UTC) takes it.
SdkTimeRecord SdkTimeToUtcTime(const SdkTimeRecord& local);

class CPlayBackFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    ~CPlayBackFunMdl() override;

    virtual int32_t QueryPlayBackURL(CDevice* device, const void* input, void* url);
    virtual void* PlayBack(CDevice* device, const void* params, void*);
    virtual void* PlayBackByTime(CDevice* device, const void* params, void*);
    virtual int32_t StopPlayBack(void* handle);
    virtual int32_t SeekPlayBack(void* handle, const void* time);
    virtual int32_t PausePlayBack(void* handle, int32_t pause);
    virtual int32_t SetPlayBackSpeed(void* handle, int32_t step);
    virtual int32_t StepPlayBack(void* handle, int32_t step);
    virtual int32_t GetPlayBackOSDTime(void* handle, void* time);
    virtual int32_t CapturePicture(void* handle, const void* path);
    virtual int32_t ClientSetVideoEffect(void* handle, const void* colours);
    virtual int32_t ClientGetVideoEffect(void* handle, void* colours);
    virtual int32_t OpenSound(void* handle);
    virtual int32_t SetVolume(void* handle, int32_t percent);
    virtual int32_t CloseSound();
    virtual int32_t GetStatiscFlux(CDevice* device, void* handle);

    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

    // How long a playback by file may go without media before its file counts as over (the
    // server may keep the connection open after the file and send no RTCP BYE).
    static constexpr uint32_t kRecordingSilenceMs = 10000;
    void SetRecordingSilenceMs(uint32_t ms) { m_recordingSilenceMs = ms; }

private:
    struct Entry {
        COperateStream* stream = nullptr;
        QB_PlayBackDataCallback dataCallback = nullptr;
        void* dataUser = nullptr;
        QB_PlayBackStateCallback stateCallback = nullptr;
        void* stateUser = nullptr;
        int32_t speedStep = 0;
        SdkTimeRecord lastFrame{};
        int32_t state = 0;  // 1 playing, 2 ended
        CVideoRender* render = nullptr;
        int32_t sound = 0;
        // Playback by time: the span, its recordings and the host's position callback.
        int32_t byTime = 0;
        SdkTimeRecord spanStart{};
        SdkTimeRecord spanEnd{};
        std::vector<RecordFileInfo> files;
        QB_PlayBackPosCallback positionCallback = nullptr;
        void* positionUser = nullptr;
    };

    static int32_t OnStreamData(COperateStream* stream, const StreamFrameRecord* frame, int32_t length,
                                const int32_t* kind, void* entry);
    CRenderPoolFunMdl* RenderPool() const;
    Entry* Find(void* handle);  // caller holds m_lock
    void StopEntry(Entry& entry);

    std::mutex m_lock;
    std::list<std::unique_ptr<Entry>> m_entries;
    std::atomic<uint32_t> m_recordingSilenceMs{kRecordingSilenceMs};
};
