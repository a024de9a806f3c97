// The library's C entry points: each finds its port and forwards.
#include <cstring>
#include <exception>

#include "AudioCapture.h"
#include "PlayPort.h"
#include "ostryplay.h"

namespace {

// Returns 1 only when the port exists and the call on it returns true, and 0 otherwise.
template <class Call>
int32_t OnPort(int32_t port, Call&& call) {
    PlayPort* p = PortAt(port);
    return p != nullptr && call(*p) ? 1 : 0;
}

}  // namespace

extern "C" {

PLAY_API int32_t PLAY_SetStreamOpenMode(int32_t nPort, int32_t nMode) {
    // Only checks the port and that the mode is 0 or 1; nothing is stored.
    return PortAt(nPort) != nullptr && (nMode == 0 || nMode == 1) ? 1 : 0;
}

// The header bytes and their length are not used. A negative buffer size is refused before the
// cast to unsigned would turn it into a huge one.
PLAY_API int32_t PLAY_OpenStream(int32_t nPort, const uint8_t*, int32_t, int32_t nBufferSize) {
    if (nBufferSize < 0) return 0;
    return OnPort(nPort, [&](PlayPort& p) { return p.Open(static_cast<uint32_t>(nBufferSize)); });
}

PLAY_API int32_t PLAY_CloseStream(int32_t nPort) {
    return OnPort(nPort, [](PlayPort& p) { return p.Close(); });
}

PLAY_API int32_t PLAY_SetDisplayCallBack(int32_t nPort, PLAY_DisplayCallback pfn, void* pUser) {
    return OnPort(nPort, [&](PlayPort& p) { return p.SetDisplay(pfn, pUser); });
}

PLAY_API int32_t PLAY_SetAudioCallBack(int32_t nPort, PLAY_AudioCallback pfn, void* pUser) {
    return OnPort(nPort, [&](PlayPort& p) { return p.SetAudio(pfn, pUser); });
}

PLAY_API int32_t PLAY_SetDemuxCallBack(int32_t nPort, PLAY_DemuxCallback pfn, void* pUser) {
    return OnPort(nPort, [&](PlayPort& p) { return p.SetDemux(pfn, pUser); });
}

PLAY_API int32_t PLAY_RigisterDrawFun(int32_t nPort, PLAY_DrawCallback pfn, void* pUser) {
    return OnPort(nPort, [&](PlayPort& p) { return p.SetDraw(pfn, pUser); });
}

PLAY_API int32_t PLAY_SetDecodeCallBack(int32_t nPort, PLAY_DecodeCallback pfn, void* pUser) {
    return OnPort(nPort, [&](PlayPort& p) { return p.SetDecode(pfn, pUser); });
}

PLAY_API int32_t PLAY_Play(int32_t nPort, void* hWnd) {
    return OnPort(nPort, [&](PlayPort& p) { return p.Play(hWnd); });
}

PLAY_API int32_t PLAY_Stop(int32_t nPort) {
    return OnPort(nPort, [](PlayPort& p) { return p.Stop(); });
}

PLAY_API int32_t PLAY_PlaySoundShare(int32_t nPort) {
    return OnPort(nPort, [](PlayPort& p) { return p.Sound(true); });
}

PLAY_API int32_t PLAY_StopSoundShare(int32_t nPort) {
    return OnPort(nPort, [](PlayPort& p) { return p.Sound(false); });
}

PLAY_API int32_t PLAY_SetVolume(int32_t nPort, uint16_t wVolume) {
    return OnPort(nPort, [&](PlayPort& p) { return p.SetVolume(wVolume); });
}

// The frame rate is always reported as 0. The three rate calls below change nothing and only
// report whether the port is open.
PLAY_API int32_t PLAY_GetCurrentFrameRate(int32_t) { return 0; }
PLAY_API int32_t PLAY_ChangeRate(int32_t nPort, int32_t) { return OnPort(nPort, [](PlayPort& p) { return p.IsOpen(); }); }
PLAY_API int32_t PLAY_Slow(int32_t nPort) { return OnPort(nPort, [](PlayPort& p) { return p.IsOpen(); }); }
PLAY_API int32_t PLAY_Fast(int32_t nPort) { return OnPort(nPort, [](PlayPort& p) { return p.IsOpen(); }); }

PLAY_API int32_t PLAY_Pause(int32_t nPort, int32_t bPause) {
    // Any nonzero bPause becomes true.
    return OnPort(nPort, [&](PlayPort& p) { return p.Pause(bPause != 0); });
}

PLAY_API int32_t PLAY_OneByOne(int32_t nPort) {
    return OnPort(nPort, [](PlayPort& p) { return p.Step(); });
}

PLAY_API int32_t PLAY_CatchPic(int32_t nPort, const char* szPath) {
    // A null or empty path is refused before the port is looked up.
    if (szPath == nullptr || *szPath == '\0') return 0;
    return OnPort(nPort, [&](PlayPort& p) { return p.CatchPicture(szPath); });
}

PLAY_API int32_t PLAY_InputData(int32_t nPort, const uint8_t* pBuf, uint32_t nSize) {
    return OnPort(nPort, [&](PlayPort& p) { return p.Input(pBuf, nSize); });
}

PLAY_API int32_t PLAY_AdjustFluency(int32_t nPort, int32_t nLevel) {
    // Levels 0 to 6 are accepted but change nothing beyond the open check.
    return OnPort(nPort, [&](PlayPort& p) { return nLevel >= 0 && nLevel <= 6 && p.IsOpen(); });
}

PLAY_API int32_t PLAY_ResetBuffer(int32_t nPort, int32_t nKind) {
    // Each kind from 1 to 4 does the same full reset.
    return OnPort(nPort, [&](PlayPort& p) { return nKind >= 1 && nKind <= 4 && p.Reset(); });
}

PLAY_API int32_t PLAY_ResetSourceBuffer(int32_t nPort) {
    return OnPort(nPort, [](PlayPort& p) { return p.Reset(); });
}

PLAY_API uint32_t PLAY_GetSourceBufferRemain(int32_t nPort) {
    PlayPort* p = PortAt(nPort);
    // An unknown port gives 0, the same as an empty queue.
    return p ? p->Queued() : 0;
}

// The second argument is ignored, so every kind reports the same queued count.
PLAY_API uint32_t PLAY_GetBufferValue(int32_t nPort, int32_t) {
    PlayPort* p = PortAt(nPort);
    return p ? p->Queued() : 0;
}

PLAY_API int32_t PLAY_QueryInfo(int32_t nPort, int32_t nType, uint8_t* pBuf, int32_t nSize, int32_t* pReturned) {
    // Only type 1 is served: six int32 time values, 24 bytes, which is why nSize must be at least
    // 24.
    if (nType != 1 || pBuf == nullptr || nSize < 24 || pReturned == nullptr) return 0;
    return OnPort(nPort, [&](PlayPort& p) {
        int32_t time[6];
        if (!p.LastTime(time)) return false;
        std::memcpy(pBuf, time, sizeof time);
        *pReturned = sizeof time;
        return true;
    });
}

// The capture belongs to the whole library, not to a port, and the fifth argument is ignored.
// Exceptions become 0 so that none crosses the C boundary.
PLAY_API int32_t PLAY_OpenAudioRecord(PLAY_AudioRecordCallback pfn, int32_t nBitsPerSample, int32_t nSampleRate,
                                      int32_t nLength, int32_t, void* pUser) {
    try {
        return AudioCapture::Instance().Open(pfn, nBitsPerSample, nSampleRate, nLength, pUser) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

PLAY_API int32_t PLAY_CloseAudioRecord(void) {
    try {
        return AudioCapture::Instance().Close() ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

PLAY_API int32_t PLAY_SetColor(int32_t nPort, uint32_t, int32_t nBrightness, int32_t nContrast, int32_t nSaturation,
                               int32_t nHue) {
    // The argument after the port is ignored. The values are passed as brightness, contrast,
    // saturation and hue, the order in which PLAY_GetColor reads them back.
    return OnPort(nPort, [&](PlayPort& p) { return p.SetColor({nBrightness, nContrast, nSaturation, nHue}); });
}

PLAY_API int32_t PLAY_GetColor(int32_t nPort, uint32_t, int32_t* pBrightness, int32_t* pContrast,
                               int32_t* pSaturation, int32_t* pHue) {
    // A null output pointer refuses the call before the port is looked up. The outputs are written
    // only when GetColor succeeds.
    if (!pBrightness || !pContrast || !pSaturation || !pHue) return 0;
    return OnPort(nPort, [&](PlayPort& p) {
        std::array<int32_t, 4> v{};
        if (!p.GetColor(v)) return false;
        *pBrightness = v[0];
        *pContrast = v[1];
        *pSaturation = v[2];
        *pHue = v[3];
        return true;
    });
}

}  // extern "C"
