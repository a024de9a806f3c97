/*
 * Implements the DXVA2 decoder interface in software. A caller begins a frame on one of the
 * surfaces given at creation, fills buffers between GetBuffer and ReleaseBuffer, calls Execute,
 * then ends the frame; m_current is the frame's surface index and is -1 outside a frame. Execute
 * checks the descriptors and may record a copy of the submission in the shared State(). Decode
 * then rebuilds the parameter sets ahead of the first slice, joins the start-code slices into one
 * packet, and decodes it with libavcodec. WriteTarget copies the resulting planar picture into the
 * surface as NV12.
 */
#include "SoftVideoDecoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include "ParamSetWriter.h"
#include "SoftState.h"

namespace d3d9soft {

// Release, not delete, so the usual last-Release path runs the destructor, which frees whatever
// libavcodec objects were allocated and returns the surface references.
SoftVideoDecoder* SoftVideoDecoder::Create(const DXVA2_VideoDesc& desc, UINT bitstreamRaw,
                                           const std::vector<SoftSurface*>& targets) {
    auto* decoder = new SoftVideoDecoder(bitstreamRaw, targets, desc.SampleWidth, desc.SampleHeight);
    if (!decoder->m_codec || !decoder->m_frame || !decoder->m_packet) {
        decoder->Release();
        return nullptr;
    }
    return decoder;
}

SoftVideoDecoder::SoftVideoDecoder(UINT bitstreamRaw, const std::vector<SoftSurface*>& targets, UINT width, UINT height)
    : m_bitstreamRaw(bitstreamRaw), m_targets(targets) {
    // Rounds up to whole 16-pixel macroblocks, for example 1920x1080 becomes 1920x1088.
    UINT alignedWidth = (width + 15) & ~15u, alignedHeight = (height + 15) & ~15u;
    m_buffers[DXVA2_PictureParametersBufferType].resize(sizeof(DXVA_PicParams_H264));
    m_buffers[DXVA2_InverseQuantizationMatrixBufferType].resize(sizeof(DXVA_Qmatrix_H264));
    // Holds 16 long slice entries, matching Decode's limit of 16 slices; short entries fit easily.
    m_buffers[DXVA2_SliceControlBufferType].resize(16 * sizeof(DXVA_Slice_H264_Long));
    // Twice the aligned luma area with a floor of 1 MiB: 1920x1088 gives 4,177,920 bytes. Types 1
    // to 3 stay empty, so GetBuffer and Execute reject them.
    m_buffers[DXVA2_BitStreamDateBufferType].resize(std::max<size_t>(size_t(alignedWidth) * alignedHeight * 2, 1u << 20));
    // Only once nothing can throw any more: a constructor that throws runs no destructor to give them back.
    for (SoftSurface* surface : m_targets) surface->AddRef();
    // Each early return leaves the later members null, which Create detects.
    const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!h264) return;
    m_codec = avcodec_alloc_context3(h264);
    if (!m_codec) return;
    // A single thread keeps frame threading from holding pictures back, so the receive after each
    // send in Decode finds the picture.
    m_codec->thread_count = 1;
    m_codec->flags |= AV_CODEC_FLAG_LOW_DELAY;  // one picture in, the same picture out
    // On failure m_codec is null again; the frame and packet are still allocated so the destructor
    // frees them.
    if (avcodec_open2(m_codec, h264, nullptr) < 0) avcodec_free_context(&m_codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
}

SoftVideoDecoder::~SoftVideoDecoder() {
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_codec);
    for (SoftSurface* surface : m_targets) surface->Release();
}

// Only inside a frame, and each type at most once until it is released; the size returned is the
// buffer's full capacity, not what was last written.
HRESULT SoftVideoDecoder::GetBuffer(UINT type, void** buffer, UINT* size) {
    if (HRESULT hr = InjectedFailure("GetBuffer")) return hr;
    if (type >= kBufferTypes || m_buffers[type].empty() || !buffer || !size || m_current < 0 || m_held[type])
        return E_INVALIDARG;
    m_held[type] = true;
    *buffer = m_buffers[type].data();
    *size = UINT(m_buffers[type].size());
    return S_OK;
}

// Needs no open frame; it only clears the held flag.
HRESULT SoftVideoDecoder::ReleaseBuffer(UINT type) {
    if (HRESULT hr = InjectedFailure("ReleaseBuffer")) return hr;
    if (type >= kBufferTypes || !m_held[type]) return E_INVALIDARG;
    m_held[type] = false;
    return S_OK;
}

// The call is counted before any failure, so failed attempts are counted too. While the shared
// busy counter is above zero each call uses one unit and returns E_PENDING without starting a
// frame.
HRESULT SoftVideoDecoder::BeginFrame(IDirect3DSurface9* target, void*) {
    ++State().beginFrameCalls;
    if (HRESULT hr = InjectedFailure("BeginFrame")) return hr;
    {
        std::lock_guard guard(State().lock);
        if (State().busyBeginFrames > 0) {
            --State().busyBeginFrames;
            return E_PENDING;
        }
    }
    // A frame already open cannot be begun again.
    if (m_current >= 0) return E_INVALIDARG;
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i] == target) {
            m_current = int(i);
            return S_OK;
        }
    return E_INVALIDARG;
}

// Clearing every held flag lets a buffer that was never released be fetched again in the next
// frame.
HRESULT SoftVideoDecoder::EndFrame(HANDLE*) {
    if (HRESULT hr = InjectedFailure("EndFrame")) return hr;
    if (m_current < 0) return E_INVALIDARG;
    m_current = -1;
    m_held.fill(false);
    return S_OK;
}

// Each descriptor must name a distinct, existing, released buffer, start at offset zero and fit
// its capacity; two bitstream descriptors, for example, give E_INVALIDARG.
HRESULT SoftVideoDecoder::Execute(const DXVA2_DecodeExecuteParams* params) {
    if (HRESULT hr = InjectedFailure("Execute")) return hr;
    if (!params || !params->pCompressedBuffers || m_current < 0) return E_INVALIDARG;
    const DXVA2_DecodeBufferDesc* descs[kBufferTypes] = {};
    for (UINT i = 0; i < params->NumCompBuffers; ++i) {
        const DXVA2_DecodeBufferDesc& desc = params->pCompressedBuffers[i];
        UINT type = desc.CompressedBufferType;
        if (type >= kBufferTypes || m_buffers[type].empty() || descs[type] || m_held[type] ||
            desc.DataOffset != 0 || desc.DataSize > m_buffers[type].size())
            return E_INVALIDARG;
        descs[type] = &desc;
    }
    // Recorded after the checks but before decoding, so a submission that then fails to decode is
    // still recorded.
    Record(*params);
    return Decode(descs);
}

// Copies DataSize bytes of each buffer as it stands now, under the shared lock.
void SoftVideoDecoder::Record(const DXVA2_DecodeExecuteParams& params) {
    std::lock_guard guard(State().lock);
    if (!State().recording) return;
    RecordedFrame frame;
    frame.targetIndex = m_current;
    for (UINT i = 0; i < params.NumCompBuffers; ++i) {
        const DXVA2_DecodeBufferDesc& desc = params.pCompressedBuffers[i];
        const uint8_t* bytes = m_buffers[desc.CompressedBufferType].data();
        frame.buffers.push_back({desc, std::vector<uint8_t>(bytes, bytes + desc.DataSize)});
    }
    State().recorded.push_back(std::move(frame));
}

// Picture parameters, slice control and bitstream are required. Without a matrix buffer every
// scaling entry is 16, a flat matrix.
HRESULT SoftVideoDecoder::Decode(const DXVA2_DecodeBufferDesc* descs[kBufferTypes]) {
    const auto* pictureDesc = descs[DXVA2_PictureParametersBufferType];
    const auto* sliceDesc = descs[DXVA2_SliceControlBufferType];
    const auto* bitstreamDesc = descs[DXVA2_BitStreamDateBufferType];
    if (!pictureDesc || !sliceDesc || !bitstreamDesc || pictureDesc->DataSize != sizeof(DXVA_PicParams_H264))
        return E_INVALIDARG;
    DXVA_PicParams_H264 params;
    std::memcpy(&params, m_buffers[DXVA2_PictureParametersBufferType].data(), sizeof params);
    DXVA_Qmatrix_H264 matrix;
    std::memset(&matrix, 16, sizeof matrix);
    if (const auto* matrixDesc = descs[DXVA2_InverseQuantizationMatrixBufferType]) {
        if (matrixDesc->DataSize != sizeof matrix) return E_INVALIDARG;
        std::memcpy(&matrix, m_buffers[DXVA2_InverseQuantizationMatrixBufferType].data(), sizeof matrix);
    }

    // The picture must be decoded into the surface the frame began on, and a predicted picture
    // must name the surface that holds the last reference picture.
    if ((params.CurrPic.bPicEntry & 0x7f) != m_current) return E_INVALIDARG;
    // For a non-intra picture, RefFrameList[0] must name m_lastReference, ignoring the flag bit,
    // and at least one of the two low bits of UsedForReferenceFlags must be set. With the last
    // reference on surface 3, either 0x03 or 0x83 passes. Before any reference picture
    // m_lastReference is -1, which no index matches.
    bool intra = (params.wBitFields >> DxvaH264Bits::IntraPicFlag) & 1u;
    if (!intra) {
        uint8_t reference = params.RefFrameList[0].bPicEntry;
        if (reference == 0xff || (reference & 0x7f) != m_lastReference || !(params.UsedForReferenceFlags & 3u))
            return E_INVALIDARG;
    }

    // ConfigBitstreamRaw 2 selects 10-byte short entries, anything else 864-byte long ones; three
    // long slices take 2592 bytes.
    size_t entrySize = m_bitstreamRaw == 2 ? sizeof(DXVA_Slice_H264_Short) : sizeof(DXVA_Slice_H264_Long);
    size_t slices = sliceDesc->DataSize / entrySize;
    if (slices == 0 || slices > 16 || sliceDesc->DataSize % entrySize != 0) return E_INVALIDARG;
    const uint8_t* control = m_buffers[DXVA2_SliceControlBufferType].data();
    const uint8_t* bitstream = m_buffers[DXVA2_BitStreamDateBufferType].data();
    std::vector<uint8_t> stream;
    for (size_t i = 0; i < slices; ++i) {
        // Both layouts start with the same three fields, so reading only the short prefix works
        // for either.
        DXVA_Slice_H264_Short entry;
        std::memcpy(&entry, control + i * entrySize, sizeof entry);
        // Summed in 64 bits so a large location plus size cannot wrap past the check.
        uint64_t end = uint64_t(entry.BSNALunitDataLocation) + entry.SliceBytesInBuffer;
        // Four bytes is the smallest slice that holds the 3-byte start code and a NAL header byte.
        if (entry.SliceBytesInBuffer < 4 || end > bitstreamDesc->DataSize) return E_INVALIDARG;
        const uint8_t* slice = bitstream + entry.BSNALunitDataLocation;
        if (slice[0] != 0 || slice[1] != 0 || slice[2] != 1) return E_INVALIDARG;
        if (i == 0) {
            // Parameter sets go once, ahead of the first slice, built for the PPS id that slice's
            // header names.
            auto ppsId = SlicePpsId(slice + 3, entry.SliceBytesInBuffer - 3);
            if (!ppsId || !WriteParameterSets(params, matrix, *ppsId, stream)) return E_INVALIDARG;
        }
        stream.insert(stream.end(), slice, slice + entry.SliceBytesInBuffer);
    }

    // Reuses one packet: unref drops the previous payload before a new one is allocated.
    av_packet_unref(m_packet);
    if (av_new_packet(m_packet, int(stream.size())) < 0) return E_OUTOFMEMORY;
    std::memcpy(m_packet->data, stream.data(), stream.size());
    if (avcodec_send_packet(m_codec, m_packet) < 0) return E_FAIL;
    // Exactly one receive follows each send; a packet that yields no picture at once is reported
    // as E_FAIL.
    if (avcodec_receive_frame(m_codec, m_frame) < 0) return E_FAIL;
    WriteTarget();
    av_frame_unref(m_frame);
    // Only after a successful decode of a reference picture does this surface become the one later
    // P pictures must name.
    if ((params.wBitFields >> DxvaH264Bits::RefPicFlag) & 1u) m_lastReference = m_current;
    return S_OK;
}

// Copies the overlap of surface and picture sizes under the surface's content lock. Planar U and V
// rows are interleaved into NV12 chroma rows; a 1919-pixel-wide picture gives 960 UV pairs per
// row.
void SoftVideoDecoder::WriteTarget() {
    SoftSurface& target = *m_targets[size_t(m_current)];
    std::lock_guard guard(target.ContentLock());
    UINT width = std::min<UINT>(target.Width(), UINT(m_frame->width));
    UINT height = std::min<UINT>(target.Height(), UINT(m_frame->height));
    for (UINT y = 0; y < height; ++y)
        std::memcpy(target.Luma() + size_t(y) * target.Pitch(), m_frame->data[0] + size_t(y) * m_frame->linesize[0], width);
    for (UINT y = 0; y < (height + 1) / 2; ++y) {
        const uint8_t* u = m_frame->data[1] + size_t(y) * m_frame->linesize[1];
        const uint8_t* v = m_frame->data[2] + size_t(y) * m_frame->linesize[2];
        uint8_t* out = target.Chroma() + size_t(y) * target.Pitch();
        for (UINT x = 0; x < (width + 1) / 2; ++x) {
            out[2 * x] = u[x];
            out[2 * x + 1] = v[x];
        }
    }
}

}  // namespace d3d9soft
