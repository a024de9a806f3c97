// The function module that owns every render and lends them out to live view, playback and talk.
// The pool only grows: a render is created when no free one is left.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "core/FunMdlBase.h"
#include "modules/renderpool/VideoRender.h"

class CRenderPoolFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
    ~CRenderPoolFunMdl() override;

    // Null for a null window (no display); RenderPoolExhausted() when memory ran out.
    CVideoRender* AcquireRender(void* window);
    // The render must have been closed and its callbacks cleared by its user.
    int32_t ReleaseRender(CVideoRender* render);
    // True while the render is one of the pool's: the pool's Stop frees them all, and a module
    // stopped after it must not touch a render it still points to.
    bool Holds(const CVideoRender* render);
    int32_t Stop() override;

    static CVideoRender* RenderPoolExhausted() { return reinterpret_cast<CVideoRender*>(static_cast<intptr_t>(-1)); }

private:
    struct Entry {
        std::unique_ptr<CVideoRender> render;
        bool free = false;
        void* window = nullptr;
    };
    std::mutex m_lock;
    std::vector<Entry> m_entries;
};
