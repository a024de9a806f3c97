// Live view, playback, record search, download and their sound, colour and capture exports.
#include "modules/download/DownloadFunMdl.h"
#include "exports/ExportPatterns.h"
#include "modules/playback/PlayBackFunMdl.h"
#include "modules/realplay/RealPlayFunMdl.h"
#include "modules/recordfind/RecordFindFunMdl.h"

using namespace exports;

namespace {

CRealPlayFunMdl* Live() { return ModuleAt<CRealPlayFunMdl>(kSlotRealPlay); }
CPlayBackFunMdl* Replay() { return ModuleAt<CPlayBackFunMdl>(kSlotPlayBack); }
CRecordFindFunMdl* Finder() { return ModuleAt<CRecordFindFunMdl>(kSlotRecordFind); }
CDownloadFunMdl* Downloads() { return ModuleAt<CDownloadFunMdl>(kSlotDownload); }

// Live view first; a negative answer means the handle is no live view, so playback is asked.
template <class Call>
QB_BOOL LiveThenPlayback(Call&& call) {
    // The base pointer handed to the call is ignored by every caller here; the bool alone chooses
    // between the live and playback modules.
    int32_t result = call(static_cast<CFunMdlBase*>(Live()), true);
    // Only a negative live-view result tries playback. A positive live result is kept and, being
    // nonzero, becomes FALSE with its code stored. When playback is asked, its result replaces the
    // live one.
    if (result < 0) result = call(static_cast<CFunMdlBase*>(Replay()), false);
    // Example: live returns -5 and playback returns 0, giving TRUE with nothing stored. If both
    // are negative, playback's code is the one stored.
    return ResultToBool(result);
}

}  // namespace

extern "C" {

QB_API QB_BOOL QB_QueryRealPlayURL(QB_HANDLE hLogin, const QB_RealPlayUrlParam* pParam, QB_PlayUrlRecord* pUrl) {
    // A literal 0 is passed as the last argument, and the caller supplies no wait time.
    return CheckedBool(hLogin, [&](CDevice* d) { return Live()->QueryRealPlayURL(d, pParam, pUrl, 0); });
}

QB_API QB_HANDLE QB_RealPlay(QB_HANDLE hLogin, const QB_RealPlayParam* pParam, void* pReserved) {
    // The live module's play handle is returned unchanged. An unknown login gives nullptr, and the
    // module stores its own failures.
    return CheckedPassThrough<void*>(hLogin, nullptr, [&](CDevice* d) { return Live()->RealPlay(d, pParam, pReserved); });
}

// Returns the live module's code as it is and stores nothing here; the play handle is not looked
// up in the login registry.
QB_API int32_t QB_StopRealPlay(QB_HANDLE hPlay) { return Live()->StopRealPlay(hPlay); }

QB_API QB_BOOL QB_SaveRealData(QB_HANDLE hPlay, const QB_SaveRealDataParam* pParam) {
    // Only 0 is TRUE; any other code is stored.
    return ResultToBool(Live()->SaveRealData(hPlay, pParam));
}

QB_API QB_BOOL QB_StopSaveRealData(QB_HANDLE hPlay) { return ResultToBool(Live()->StopSaveRealData(hPlay)); }

QB_API QB_BOOL QB_AdjustFluency(QB_HANDLE hPlay, const QB_FluencyParam* pParam) {
    return ResultToBool(Live()->AdjustFluency(hPlay, pParam));
}

QB_API QB_BOOL QB_CapturePicture(QB_HANDLE hPlay, const QB_CapturePictureParam* pParam) {
    return LiveThenPlayback([&](CFunMdlBase*, bool live) {
        // The same hPlay is tried as a live view first and as a playback only if that returns a
        // negative result.
        return live ? Live()->CapturePicture(hPlay, pParam) : Replay()->CapturePicture(hPlay, pParam);
    });
}

QB_API QB_BOOL QB_ClientSetVideoEffect(QB_HANDLE hPlay, const QB_VideoEffect* pEffect) {
    return LiveThenPlayback([&](CFunMdlBase*, bool live) {
        return live ? Live()->ClientSetVideoEffect(hPlay, pEffect) : Replay()->ClientSetVideoEffect(hPlay, pEffect);
    });
}

QB_API QB_BOOL QB_ClientGetVideoEffect(QB_HANDLE hPlay, QB_VideoEffect* pEffect) {
    return LiveThenPlayback([&](CFunMdlBase*, bool live) {
        return live ? Live()->ClientGetVideoEffect(hPlay, pEffect) : Replay()->ClientGetVideoEffect(hPlay, pEffect);
    });
}

QB_API QB_BOOL QB_OpenSound(QB_HANDLE hPlay) {
    return LiveThenPlayback(
        [&](CFunMdlBase*, bool live) { return live ? Live()->OpenSound(hPlay) : Replay()->OpenSound(hPlay); });
}

QB_API QB_BOOL QB_SetVolume(QB_HANDLE hPlay, int32_t nVolume) {
    return LiveThenPlayback([&](CFunMdlBase*, bool live) {
        return live ? Live()->SetVolume(hPlay, nVolume) : Replay()->SetVolume(hPlay, nVolume);
    });
}

QB_API QB_BOOL QB_CloseSound(void) {
    // With no handle at all, the live module's CloseSound runs first, and playback's runs only if
    // live returns a negative result.
    return LiveThenPlayback([&](CFunMdlBase*, bool live) { return live ? Live()->CloseSound() : Replay()->CloseSound(); });
}

QB_API QB_HANDLE QB_FindRecord(QB_HANDLE hLogin, const QB_RecordFindParam* pParam) {
    // The find handle this returns is the one that QB_FindNextRecord and QB_CloseFindRecord take.
    return CheckedPassThrough<void*>(hLogin, nullptr, [&](CDevice* d) { return Finder()->FindRecord(d, pParam); });
}

QB_API int32_t QB_FindNextRecord(QB_HANDLE hFind, int32_t nCount, QB_RecordFileInfo* pRecords) {
    // Count shape: a negative result is stored and returned as it is; 0 or more is the number of
    // records.
    return Count(Finder()->FindNextRecord(hFind, nCount, pRecords));
}

// The code is returned unchanged, and nothing is stored here.
QB_API int32_t QB_CloseFindRecord(QB_HANDLE hFind) { return Finder()->CloseFindRecord(hFind); }

QB_API int32_t QB_FindPicture(QB_HANDLE hLogin, void* /*pReserved*/) {
    return CheckedPassThrough<int32_t>(hLogin, 0, [](CDevice*) { return 0; });
}

QB_API int32_t QB_FindNextPicture(void*, void*, void*) { return 0; }

QB_API void QB_CloseFindPicture(void*) {}

QB_API QB_BOOL QB_QueryPlayBackURL(QB_HANDLE hLogin, const QB_PlayBackUrlQuery* pQuery, QB_PlayUrlRecord* pUrl) {
    // Unlike the live URL query, no extra argument is passed.
    return CheckedBool(hLogin, [&](CDevice* d) { return Replay()->QueryPlayBackURL(d, pQuery, pUrl); });
}

QB_API QB_HANDLE QB_PlayBack(QB_HANDLE hLogin, const QB_PlayBackParam* pParam, void* pReserved) {
    // Same handle shape as QB_RealPlay. The returned handle drives the stop, seek, pause, speed,
    // step and OSD-time calls below.
    return CheckedPassThrough<void*>(hLogin, nullptr, [&](CDevice* d) { return Replay()->PlayBack(d, pParam, pReserved); });
}

QB_API QB_HANDLE QB_PlayBackByTime(QB_HANDLE hLogin, const QB_PlayBackByTimeParam* pParam, void* pReserved) {
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Replay()->PlayBackByTime(d, pParam, pReserved); });
}

// Returns playback's code unchanged; nothing is stored.
QB_API int32_t QB_StopPlayBack(QB_HANDLE hPlay) { return Replay()->StopPlayBack(hPlay); }

QB_API QB_BOOL QB_SeekPlayBack(QB_HANDLE hPlay, const QB_PlayBackTime* pTime) {
    return ResultToBool(Replay()->SeekPlayBack(hPlay, pTime));
}

// bPause is passed on as an int flag, with no check here.
QB_API QB_BOOL QB_PausePlayBack(QB_HANDLE hPlay, int32_t bPause) { return ResultToBool(Replay()->PausePlayBack(hPlay, bPause)); }

QB_API QB_BOOL QB_SetPlayBackSpeed(QB_HANDLE hPlay, int32_t nSpeed) {
    return ResultToBool(Replay()->SetPlayBackSpeed(hPlay, nSpeed));
}

QB_API QB_BOOL QB_StepPlayBack(QB_HANDLE hPlay, int32_t bStep) { return ResultToBool(Replay()->StepPlayBack(hPlay, bStep)); }

QB_API QB_BOOL QB_GetPlayBackOSDTime(QB_HANDLE hPlay, QB_PlayBackTime* pTime) {
    return ResultToBool(Replay()->GetPlayBackOSDTime(hPlay, pTime));
}

QB_API QB_HANDLE QB_DownloadRecord(QB_HANDLE hLogin, const QB_DownloadParam* pParam, void* pReserved) {
    // The download handle returned here is the one that QB_StopDowndloadRecord and
    // QB_GetDownloadPos take.
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Downloads()->DownloadRecord(d, pParam, pReserved); });
}

QB_API QB_HANDLE QB_DownloadRecordByTime(QB_HANDLE hLogin, const QB_DownloadByTimeParam* pParam, void* pReserved) {
    return CheckedPassThrough<void*>(hLogin, nullptr,
                                     [&](CDevice* d) { return Downloads()->DownloadRecordByTime(d, pParam, pReserved); });
}

// The download module's code is returned as it is.
QB_API int32_t QB_StopDowndloadRecord(QB_HANDLE hDownload) { return Downloads()->StopDowndloadRecord(hDownload); }

QB_API QB_BOOL QB_GetDownloadPos(QB_HANDLE hDownload, QB_DownloadPos* pPos) {
    // Only 0 is TRUE; any other code goes to the last error.
    return ResultToBool(Downloads()->GetDownloadPos(hDownload, pPos));
}

QB_API int32_t QB_GetStatiscFlux(QB_HANDLE hLogin, QB_HANDLE hPlay) {
    // Neither handle is checked here; both go straight to the manager, and its value is returned
    // unchanged.
    return GetManager().GetStatiscFlux(hLogin, hPlay);
}

QB_API void QB_RigisterDrawFun(QB_DrawCallback pfnDraw, void* pUser) {
    // The callback is kept as an untyped pointer in the manager's render settings, so it must be
    // converted back to QB_DrawCallback before it is called. pUser is stored beside it.
    GetManager().Render().drawCallback = reinterpret_cast<void*>(pfnDraw);
    GetManager().Render().drawUser = pUser;
}

QB_API void QB_SetDecCallBack(QB_DecodeCallback pfnDecode, void* pUser, void* pReserved) {
    // All three fields are overwritten on every call, so a later call replaces an earlier
    // callback, and a null callback is stored as null.
    GetManager().Render().decodeCallback = reinterpret_cast<void*>(pfnDecode);
    GetManager().Render().decodeUser = pUser;
    GetManager().Render().decodeReserved = pReserved;
}

}  // extern "C"
