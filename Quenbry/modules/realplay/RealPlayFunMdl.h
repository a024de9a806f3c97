// The function module for live view: builds the live URL, takes a render for the host's window,
// runs an RTSP stream and feeds every frame to the render, the host's data callback and, on
// request, a file. The play handle is the stream's address.
#pragma once

#include <cstdio>
#include <list>
#include <memory>
#include <mutex>

#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"
#include "modules/realplay/OperateStream.h"

class CVideoRender;
class CRenderPoolFunMdl;

class CRealPlayFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    ~CRealPlayFunMdl() override;

    virtual int32_t QueryRealPlayURL(CDevice* device, const void* input, void* url, int32_t);
    virtual void* RealPlay(CDevice* device, const void* params, void*);
    virtual int32_t StopRealPlay(void* handle);
    virtual int32_t SaveRealData(void* handle, const void* path);
    virtual int32_t StopSaveRealData(void* handle);
    virtual int32_t AdjustFluency(void* handle, const void* level);
    // The play-handle pairs: a negative code for a handle that is not one of this module's.
    virtual int32_t CapturePicture(void* handle, const void* path);
    virtual int32_t ClientSetVideoEffect(void* handle, const void* colours);
    virtual int32_t ClientGetVideoEffect(void* handle, void* colours);
    virtual int32_t OpenSound(void* handle);
    virtual int32_t SetVolume(void* handle, int32_t percent);
    virtual int32_t CloseSound();
    // Bytes received by the stream since the previous call; -1 for a handle not its own.
    virtual int32_t GetStatiscFlux(CDevice* device, void* handle);

    int32_t Stop() override;
    int32_t OnDeviceGone(CDevice* device) override;

private:
    struct Entry {
        COperateStream* stream = nullptr;
        QB_RealDataCallback dataCallback = nullptr;
        void* user = nullptr;
        CVideoRender* render = nullptr;
        FILE* saveFile = nullptr;
        int32_t sound = 0;
        uint32_t writes = 0;
        std::mutex lock;  // the save file and its write count
    };

    static int32_t OnStreamData(COperateStream* stream, const StreamFrameRecord* frame, int32_t length,
                                const int32_t* kind, void* entry);
    CRenderPoolFunMdl* RenderPool() const;
    // Caller holds m_lock.
    Entry* Find(void* handle);
    int32_t StopEntry(Entry& entry);

    std::mutex m_lock;
    std::list<std::unique_ptr<Entry>> m_entries;
};
