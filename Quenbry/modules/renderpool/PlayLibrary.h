// The binding of the play library libostryplay.so, loaded by absolute path from the SDK's own
// folder. An entry point the library lacks, or a missing library, leaves its pointer null; every
// render operation checks the pointers it needs.
#pragma once

#include <string>

#include "ostryplay.h"

class CPlayLibrary {
public:
    // folder: where libostryplay.so is looked for; nothing is loaded when it is not there.
    explicit CPlayLibrary(const std::string& folder);
    ~CPlayLibrary();
    CPlayLibrary(const CPlayLibrary&) = delete;
    CPlayLibrary& operator=(const CPlayLibrary&) = delete;

    bool Loaded() const { return m_handle != nullptr; }

    decltype(&PLAY_SetStreamOpenMode) SetStreamOpenMode = nullptr;
    decltype(&PLAY_OpenStream) OpenStream = nullptr;
    decltype(&PLAY_SetDisplayCallBack) SetDisplayCallBack = nullptr;
    decltype(&PLAY_CloseStream) CloseStream = nullptr;
    decltype(&PLAY_SetAudioCallBack) SetAudioCallBack = nullptr;
    decltype(&PLAY_Play) Play = nullptr;
    decltype(&PLAY_PlaySoundShare) PlaySoundShare = nullptr;
    decltype(&PLAY_SetDemuxCallBack) SetDemuxCallBack = nullptr;
    decltype(&PLAY_Stop) Stop = nullptr;
    decltype(&PLAY_StopSoundShare) StopSoundShare = nullptr;
    decltype(&PLAY_SetVolume) SetVolume = nullptr;
    decltype(&PLAY_GetCurrentFrameRate) GetCurrentFrameRate = nullptr;
    decltype(&PLAY_ChangeRate) ChangeRate = nullptr;
    decltype(&PLAY_Slow) Slow = nullptr;
    decltype(&PLAY_Fast) Fast = nullptr;
    decltype(&PLAY_Pause) Pause = nullptr;
    decltype(&PLAY_OneByOne) OneByOne = nullptr;
    decltype(&PLAY_CatchPic) CatchPic = nullptr;
    decltype(&PLAY_InputData) InputData = nullptr;
    decltype(&PLAY_AdjustFluency) AdjustFluency = nullptr;
    decltype(&PLAY_ResetBuffer) ResetBuffer = nullptr;
    decltype(&PLAY_ResetSourceBuffer) ResetSourceBuffer = nullptr;
    decltype(&PLAY_GetSourceBufferRemain) GetSourceBufferRemain = nullptr;
    decltype(&PLAY_GetBufferValue) GetBufferValue = nullptr;
    decltype(&PLAY_QueryInfo) QueryInfo = nullptr;
    decltype(&PLAY_OpenAudioRecord) OpenAudioRecord = nullptr;
    decltype(&PLAY_CloseAudioRecord) CloseAudioRecord = nullptr;
    decltype(&PLAY_RigisterDrawFun) RigisterDrawFun = nullptr;
    decltype(&PLAY_SetColor) SetColor = nullptr;
    decltype(&PLAY_GetColor) GetColor = nullptr;
    decltype(&PLAY_SetDecodeCallBack) SetDecodeCallBack = nullptr;

private:
    void* m_handle = nullptr;
};

// The library beside the SDK, loaded on first use.
const CPlayLibrary& ThePlayLibrary();
