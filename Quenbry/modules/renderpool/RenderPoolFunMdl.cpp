#include "modules/renderpool/RenderPoolFunMdl.h"

#include <new>

CRenderPoolFunMdl::~CRenderPoolFunMdl() { Stop(); }

CVideoRender* CRenderPoolFunMdl::AcquireRender(void* window) {
    if (window == nullptr) return nullptr;
    std::lock_guard lock(m_lock);
    for (auto& e : m_entries) {
        if (!e.free) continue;
        e.free = false;
        e.window = window;
        if (e.render->SetWindow(window) == 0) return e.render.get();
        // Still open: it stays taken and the walk goes on.
    }
    try {
        m_entries.push_back({std::make_unique<CVideoRender>(window), false, window});
    } catch (const std::bad_alloc&) {
        return RenderPoolExhausted();
    }
    return m_entries.back().render.get();
}

int32_t CRenderPoolFunMdl::ReleaseRender(CVideoRender* render) {
    if (render == nullptr) return 0;
    std::lock_guard lock(m_lock);
    for (auto& e : m_entries)
        if (e.render.get() == render) e.free = true;
    return 0;
}

bool CRenderPoolFunMdl::Holds(const CVideoRender* render) {
    if (render == nullptr) return false;
    std::lock_guard lock(m_lock);
    for (const auto& e : m_entries)
        if (e.render.get() == render) return true;
    return false;
}

int32_t CRenderPoolFunMdl::Stop() {
    std::lock_guard lock(m_lock);
    // A render still open closes its port as it goes, so the library calls no freed render.
    m_entries.clear();
    return 0;
}
