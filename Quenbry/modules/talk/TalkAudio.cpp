// Local capture and audio playing of the talk module: the captured blocks go to every talk's
// host callback and out through the broadcast; played blocks go to the module's render or a
// talk's receive render.
#include <vector>

#include "SdkLog.h"
#include "exports/LastError.h"
#include "modules/renderpool/PlayLibrary.h"
#include "modules/renderpool/RenderPoolFunMdl.h"
#include "modules/renderpool/VideoRender.h"
#include "modules/talk/TalkFunMdl.h"

// The capture's blocks come on the play library's thread, which the close waits for: neither
// start nor stop holds the render lock meanwhile, so that a host may play audio from its callback.
int32_t CTalkFunMdl::StartRecord() {
    const TalkAudioSettings format = CurrentFormat();
    if (format.blockLength == 0 || format.sampleRate == 0 || format.bitsPerSample <= 0) return QB_ERROR_INVALID_PARAM;
    std::lock_guard capture(m_captureLock);
    if (m_capturing) return 0;
    CVideoRender* render = ModuleRender();
    if (render == nullptr ||
        render->OpenAudioRecord(&CTalkFunMdl::OnAudioCaptured, format.bitsPerSample, format.sampleRate,
                                static_cast<int32_t>(format.blockLength), 0, this) == 0) {
        SDK_LOG(kLogError, 0, "local sound capture could not start (%d bits, %d Hz, %u-byte blocks): %s",
                format.bitsPerSample, format.sampleRate, format.blockLength,
                render == nullptr ? "no audio render" : "the play library opened no capture device");
        return -1;
    }
    m_capturing = true;
    return 0;
}

int32_t CTalkFunMdl::StopRecord() {
    std::lock_guard capture(m_captureLock);
    CVideoRender* render = ModuleRender();
    if (render == nullptr || render->CloseAudioRecord() == 0) return -1;
    m_capturing = false;
    return 0;
}

void CTalkFunMdl::StopCapture() {
    std::lock_guard capture(m_captureLock);
    if (!m_capturing) return;
    // The render pool stops before this module and frees its renders; the capture is the play
    // library's own, so it still ends, there, when the module's render has gone.
    CVideoRender* render = ModuleRender();
    if (render != nullptr && RenderPool()->Holds(render)) render->CloseAudioRecord();
    else if (ThePlayLibrary().CloseAudioRecord) ThePlayLibrary().CloseAudioRecord();
    m_capturing = false;
}

CVideoRender* CTalkFunMdl::ModuleRender() {
    std::lock_guard lock(m_renderLock);
    return m_audioRender;
}

void CTalkFunMdl::OnAudioCaptured(const uint8_t* block, int32_t length, void* context) {
    auto* module = static_cast<CTalkFunMdl*>(context);
    if (module == nullptr || block == nullptr || length <= 0) return;
    struct Listener {
        void* handle;
        QB_TalkCallback callback;
        void* user;
    };
    std::vector<Listener> listeners;
    {
        CCriticalSectionLockGuard guard(&module->m_talkLock);
        for (const TalkPtr& talk : module->m_talks)
            if (talk->callback != nullptr) listeners.push_back({talk.get(), talk->callback, talk->user});
    }
    for (const Listener& l : listeners) l.callback(l.handle, QB_TALK_DATA_LOCAL_AUDIO, block, length, 0, l.user);

    CCriticalSectionLockGuard guard(&module->m_broadcastLock);
    if (module->m_broadcastTransmiter && !module->m_broadcast.empty())
        module->m_broadcastTransmiter->SendAudio(block, static_cast<uint32_t>(length));
}

int32_t CTalkFunMdl::AudioDec(uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0) {
        SetSdkLastError(QB_ERROR_INVALID_PARAM);
        return 0;
    }
    std::lock_guard lock(m_renderLock);
    if (m_audioRender == nullptr) return 0;
    // 8-bit PCM of talk is signed; the play library takes it unsigned.
    if (CurrentFormat().audioType == 0)
        for (int32_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(data[i] + 128);
    return m_audioRender->InputData(data, static_cast<uint32_t>(length));
}

int32_t CTalkFunMdl::AudioDecEx(void* handle, uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0) return QB_ERROR_INVALID_PARAM;
    if (handle == nullptr) {
        AudioDec(data, length);
        return 0;
    }
    CCriticalSectionLockGuard guard(&m_talkLock);
    for (const TalkPtr& talk : m_talks) {
        if (talk.get() != handle) continue;
        if (talk->receiveRender != nullptr) talk->receiveRender->InputData(data, static_cast<uint32_t>(length));
        return 0;
    }
    return QB_ERROR_INVALID_HANDLE;
}
