// Internal: a surface in host memory, NV12 with a pitch.
#pragma once

#include <mutex>
#include <vector>

#include "RefCounted.h"
#include "d3d9soft.h"

namespace d3d9soft {

class SoftSurface final : public RefCounted<IDirect3DSurface9> {
public:
    SoftSurface(UINT width, UINT height, D3DFORMAT format);
    ~SoftSurface() override;

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    UINT Width() const { return m_width; }
    UINT Height() const { return m_height; }
    UINT Pitch() const { return m_pitch; }
    uint8_t* Luma() { return m_bytes.data(); }
    uint8_t* Chroma() { return m_bytes.data() + size_t(m_pitch) * m_height; }
    // Scales another surface's picture into this one (nearest sample).
    void StretchFrom(SoftSurface& source);
    // Writes the contents under the surface's own lock (decoders and readers may be on other threads).
    std::mutex& ContentLock() { return m_contentLock; }

private:
    UINT m_width;
    UINT m_height;
    D3DFORMAT m_format;
    UINT m_pitch;
    std::vector<uint8_t> m_bytes;
    std::mutex m_contentLock;
};

}  // namespace d3d9soft
