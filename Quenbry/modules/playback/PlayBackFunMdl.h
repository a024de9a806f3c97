// The function module for playback of recorded files.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CPlayBackFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual int32_t QueryPlayBackURL(CDevice*, const void*, void*) { return kModuleNotBuilt; }
    virtual void* PlayBack(CDevice*, const void*, void*) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual void* PlayBackByTime(CDevice*, const void*, void*) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t StopPlayBack(void*) { return kModuleNoSuchHandle; }
    virtual int32_t SeekPlayBack(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t PausePlayBack(void*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t SetPlayBackSpeed(void*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t StepPlayBack(void*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t GetPlayBackOSDTime(void*, void*) { return kModuleNoSuchHandle; }
    virtual int32_t CapturePicture(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t ClientSetVideoEffect(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t ClientGetVideoEffect(void*, void*) { return kModuleNoSuchHandle; }
    virtual int32_t OpenSound(void*) { return kModuleNoSuchHandle; }
    virtual int32_t SetVolume(void*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t CloseSound() { return QB_ERROR_NO_SOUND_ON; }
    virtual int32_t GetStatiscFlux(CDevice*, void*) { return -1; }
};
