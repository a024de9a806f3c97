// The function module for live view.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CRealPlayFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    virtual int32_t QueryRealPlayURL(CDevice*, const void*, void*, int32_t) { return kModuleNotBuilt; }
    virtual void* RealPlay(CDevice*, const void*, void*) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t StopRealPlay(void*) { return kModuleNoSuchHandle; }
    virtual int32_t SaveRealData(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t StopSaveRealData(void*) { return kModuleNoSuchHandle; }
    virtual int32_t AdjustFluency(void*, const void*) { return kModuleNoSuchHandle; }
    // The play-handle pairs: a negative code for a handle that is not one of this module's.
    virtual int32_t CapturePicture(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t ClientSetVideoEffect(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t ClientGetVideoEffect(void*, void*) { return kModuleNoSuchHandle; }
    virtual int32_t OpenSound(void*) { return kModuleNoSuchHandle; }
    virtual int32_t SetVolume(void*, int32_t) { return kModuleNoSuchHandle; }
    virtual int32_t CloseSound() { return QB_ERROR_NO_SOUND_ON; }
    // Bytes received by the stream since the previous call; -1 for a handle not its own.
    virtual int32_t GetStatiscFlux(CDevice*, void*) { return -1; }
};
