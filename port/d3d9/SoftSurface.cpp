/*
 * Stores an NV12 picture in one buffer: height rows of luma, then (height + 1) / 2 rows of
 * interleaved U and V, all at the same pitch. A 1920 by 1080 surface has pitch 1920 and 1620 rows;
 * a width of 100 gets pitch 128. Construction and destruction keep the live surface count in the
 * shared state up to date. LockRect hands out the buffer directly, without the content lock that
 * StretchFrom and Present take.
 */
#include "SoftSurface.h"

#include "SoftState.h"

namespace d3d9soft {

namespace {
// Rows start on 64-byte boundaries, as hardware surfaces are laid out, so that a reader that
// ignores the pitch shows up as a wrong picture.
UINT PitchFor(UINT width) { return (width + 63u) & ~63u; }
}  // namespace

SoftSurface::SoftSurface(UINT width, UINT height, D3DFORMAT format)
    : m_width(width), m_height(height), m_format(format), m_pitch(PitchFor(width)),
      m_bytes(size_t(m_pitch) * (height + (height + 1) / 2), 0) {
    ++State().liveSurfaces;
}

SoftSurface::~SoftSurface() { --State().liveSurfaces; }

HRESULT SoftSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return E_INVALIDARG;
    *desc = {m_format, m_width, m_height};
    return S_OK;
}

// The rectangle and flags are ignored; the whole buffer is returned.
HRESULT SoftSurface::LockRect(D3DLOCKED_RECT* locked, const RECT*, DWORD) {
    if (!locked) return E_INVALIDARG;
    locked->Pitch = int32_t(m_pitch);
    locked->pBits = m_bytes.data();
    return S_OK;
}

HRESULT SoftSurface::UnlockRect() { return S_OK; }

void SoftSurface::StretchFrom(SoftSurface& source) {
    // Returns early for the surface itself, since locking its own content mutex twice would
    // deadlock.
    if (&source == this) return;
    // scoped_lock takes both mutexes without a deadlock that depends on their order.
    std::scoped_lock both(m_contentLock, source.m_contentLock);
    for (UINT y = 0; y < m_height; ++y) {
        // Nearest sample by integer scaling: stretching 8 rows to 4 reads source rows 0, 2, 4 and
        // 6.
        const uint8_t* row = source.Luma() + size_t(y * source.m_height / m_height) * source.m_pitch;
        uint8_t* out = Luma() + size_t(y) * m_pitch;
        for (UINT x = 0; x < m_width; ++x) out[x] = row[x * source.m_width / m_width];
    }
    UINT chromaRows = (m_height + 1) / 2, sourceChromaRows = (source.m_height + 1) / 2;
    UINT chromaColumns = (m_width + 1) / 2, sourceChromaColumns = (source.m_width + 1) / 2;
    for (UINT y = 0; y < chromaRows; ++y) {
        const uint8_t* row = source.Chroma() + size_t(y * sourceChromaRows / chromaRows) * source.m_pitch;
        uint8_t* out = Chroma() + size_t(y) * m_pitch;
        for (UINT x = 0; x < chromaColumns; ++x) {
            UINT from = x * sourceChromaColumns / chromaColumns;
            // The U and V of each pair are copied together, so they stay matched.
            out[2 * x] = row[2 * from];
            out[2 * x + 1] = row[2 * from + 1];
        }
    }
}

}  // namespace d3d9soft
