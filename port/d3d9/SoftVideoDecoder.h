// Internal: the DXVA2 H.264 decoder. Each executed frame is turned back into parameter sets and
// slices and decoded with libavcodec into the frame's target surface.
#pragma once

#include <array>
#include <vector>

#include "RefCounted.h"
#include "SoftSurface.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace d3d9soft {

class SoftVideoDecoder final : public RefCounted<IDirectXVideoDecoder> {
public:
    static SoftVideoDecoder* Create(const DXVA2_VideoDesc& desc, UINT bitstreamRaw, const std::vector<SoftSurface*>& targets);
    ~SoftVideoDecoder() override;

    HRESULT GetBuffer(UINT type, void** buffer, UINT* size) override;
    HRESULT ReleaseBuffer(UINT type) override;
    HRESULT BeginFrame(IDirect3DSurface9* target, void* protectionData) override;
    HRESULT EndFrame(HANDLE* handleComplete) override;
    HRESULT Execute(const DXVA2_DecodeExecuteParams* params) override;

private:
    SoftVideoDecoder(UINT bitstreamRaw, const std::vector<SoftSurface*>& targets, UINT width, UINT height);
    HRESULT Decode(const DXVA2_DecodeBufferDesc* descs[7]);
    void Record(const DXVA2_DecodeExecuteParams& params);
    void WriteTarget();

    static constexpr UINT kBufferTypes = 7;
    UINT m_bitstreamRaw;
    std::vector<SoftSurface*> m_targets;
    std::array<std::vector<uint8_t>, kBufferTypes> m_buffers;
    std::array<bool, kBufferTypes> m_held{};
    int m_current = -1;
    // Which surface holds the last reference picture; P pictures must name it.
    int m_lastReference = -1;
    AVCodecContext* m_codec = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};

}  // namespace d3d9soft
