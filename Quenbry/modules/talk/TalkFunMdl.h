// The function module for two-way talk, audio and broadcast.
#pragma once

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CTalkFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // Stores its failures itself.
    virtual int32_t SetDeviceMode(CDevice*, int32_t, void*) {
        SetSdkLastError(kModuleNotBuilt);
        return kModuleNotBuilt;
    }
    virtual void* StartTalk(CDevice*, const void*, int32_t) { return RefuseModuleHandle(kModuleNotBuilt); }
    virtual int32_t SendTalkData(void*, const void*) { return kModuleNoSuchHandle; }
    virtual int32_t StopTalk(void*) { return kModuleNoSuchHandle; }
    virtual int32_t StartRecord() { return kModuleNotBuilt; }
    virtual int32_t StopRecord() { return kModuleNotBuilt; }
    virtual int32_t AudioDec(const uint8_t*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t AudioDecEx(const void*, const uint8_t*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t AudioBroadcastAddDev(CDevice*) { return kModuleNotBuilt; }
    virtual int32_t AudioBroadcastDelDev(CDevice*) { return kModuleNotBuilt; }
    // Commands of QB_ControlDevice: refuse a call ({dwSize, channel}), remote talk control.
    virtual int32_t RefuseCall(CDevice*, const void*, int32_t) { return kModuleNotBuilt; }
    virtual int32_t RemoteTalkControl(CDevice*, const void*, int32_t) { return kModuleNotBuilt; }
};
