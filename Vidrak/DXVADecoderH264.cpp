/*
 * Turns one parsed H.264 picture into the four DXVA2 buffers a decoder executes: picture
 * parameters, inverse quantisation matrix, bitstream data and slice control. Callers run
 * BeginPicture, then AddSlice once per slice, then EndPicture. BeginPicture fills the picture
 * parameters and matrix and clears the slice state. AddSlice records where each slice's bytes lie
 * relative to the first slice, and EndPicture claims the next surface, copies everything into the
 * decoder's buffers and executes them. m_cursor is shared by all steps: a picture decodes into
 * surface m_cursor modulo the count and refers to the next surface round, which with two surfaces
 * holds the previous picture.
 */
#include "DXVADecoderH264.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "H264Tables.h"

namespace vidrak {

namespace {

// Writes the low width bits of value into field starting at bit position and leaves the other bits
// as they were; the mask drops any higher bits of value. For position 3 and width 2 the mask is
// 0x18, so value 6 stores only its low bits 2, as 0x10.
void SetBits(uint16_t& field, int position, uint32_t value, uint32_t width = 1) {
    uint16_t mask = uint16_t(((1u << width) - 1u) << position);
    field = uint16_t((field & ~mask) | ((value << position) & mask));
}

// Counts the frame's macroblocks from the sizes already stored in the parameters, so it only holds
// after FillPictureParams; 120 by 68 macroblocks give 8160.
uint32_t TotalMacroblocks(const DXVA_PicParams_H264& params) {
    return (params.wFrameWidthInMbsMinus1 + 1u) * (params.wFrameHeightInMbsMinus1 + 1u);
}

}  // namespace

// Rebuilds m_picParams from scratch for the picture about to be submitted. The current picture
// gets surface index m_cursor modulo the surface count, which matches the surface SubmitFrame will
// pick, because SubmitFrame wraps m_cursor to 0 only when it equals the count. With two surfaces
// and m_cursor 2, the picture gets entry 0 and refers to entry 1.
void CDXVADecoderH264::FillPictureParams(const PictureSource& source, const DecodeTarget& target) {
    using namespace DxvaH264Bits;
    const SeqParamSet& sps = *source.sps;
    const PicParamSet& pps = *source.pps;
    const SliceHeader& slice = *source.slice;
    const uint32_t c = m_cursor, n = target.surfaceCount;
    // An IDR picture refers to nothing before it: the reference state starts again.
    if (source.nal->nal_unit_type == 5) {
        m_started = false;
        m_longListsReady = false;
    }
    // Every field not set below stays zero.
    std::memset(&m_picParams, 0, sizeof m_picParams);
    DXVA_PicParams_H264& p = m_picParams;
    // On the first picture after construction or an IDR, the order count restarts at 0, and this
    // picture's frame_num becomes the one later pictures are measured from.
    if (!m_started) {
        m_orderCount = 0;
        m_previousFrameNum = int32_t(slice.frame_num);
    }
    p.CurrPic.bPicEntry = uint8_t(c % n);
    if (m_started) {
        // All 16 reference slots name the same surface, the one after the current picture's. Each
        // is marked used and carries the previous picture's frame_num and order count, so every
        // reference index resolves to that one picture.
        for (int i = 0; i < 16; ++i) {
            p.RefFrameList[i].bPicEntry = uint8_t((c + 1) % n);
            p.FieldOrderCntList[i][0] = p.FieldOrderCntList[i][1] = m_orderCount;
            p.FrameNumList[i] = uint16_t(m_previousFrameNum);
        }
        p.UsedForReferenceFlags = 0xffffffffu;
        // The order count then moves on by two per frame_num step: going from 4 to 5 adds 2, and a
        // jump from 4 to 7 adds 6.
        m_orderCount += 2 * std::abs(int32_t(slice.frame_num) - m_previousFrameNum);
        m_previousFrameNum = int32_t(slice.frame_num);
    } else {
        // The first picture has no reference, so 0xff marks every slot as empty.
        for (auto& entry : p.RefFrameList) entry.bPicEntry = 0xff;
        m_started = true;
    }
    p.wFrameWidthInMbsMinus1 = uint16_t(sps.pic_width_in_mbs_minus1);
    // Height counts frame macroblock rows. Without frame_mbs_only_flag each map unit is a pair of
    // rows, so 34 map units (minus1 = 33) give 2 × 34 − 1 = 67, the same as 68 units with the flag
    // set.
    p.wFrameHeightInMbsMinus1 =
        uint16_t((2 - (sps.frame_mbs_only_flag ? 1 : 0)) * (sps.pic_height_in_map_units_minus1 + 1) - 1);
    p.num_ref_frames = uint8_t(sps.max_num_ref_frames);
    SetBits(p.wBitFields, MbaffFrameFlag, sps.mb_adaptive_frame_field_flag);
    // Chroma format is always sent as 1, that is 4:2:0, whatever the sequence carries.
    SetBits(p.wBitFields, chroma_format_idc, 1, 2);
    SetBits(p.wBitFields, RefPicFlag, source.nal->nal_ref_idc != 0);
    SetBits(p.wBitFields, constrained_intra_pred_flag, pps.constrained_intra_pred_flag);
    SetBits(p.wBitFields, weighted_pred_flag, pps.weighted_pred_flag);
    SetBits(p.wBitFields, weighted_bipred_idc, pps.weighted_bipred_idc, 2);
    SetBits(p.wBitFields, MbsConsecutiveFlag, 1);
    SetBits(p.wBitFields, frame_mbs_only_flag, sps.frame_mbs_only_flag);
    SetBits(p.wBitFields, transform_8x8_mode_flag, pps.transform_8x8_mode_flag);
    // Set for level_idc 31 and above, that is level 3.1 and higher.
    SetBits(p.wBitFields, MinLumaBipredSize8x8Flag, sps.level_idc >= 31);
    // Here the flag comes from the first slice only; AddSlice clears it if any slice of the
    // picture is not type 2 or 4.
    SetBits(p.wBitFields, IntraPicFlag, slice.slice_type == 2 || slice.slice_type == 4);
    p.Reserved16Bits = 3;
    // Each built picture gets the next number, starting at 1 after construction.
    p.StatusReportFeedbackNumber = ++m_statusCounter;
    p.pic_init_qs_minus26 = int8_t(pps.pic_init_qs_minus26);
    p.chroma_qp_index_offset = int8_t(pps.chroma_qp_index_offset);
    // The Cr offset differs from the Cb offset only when the picture set says so; sending 0
    // instead would decode Cr at the wrong quantiser.
    p.second_chroma_qp_index_offset = int8_t(pps.second_chroma_qp_index_offset);
    p.ContinuationFlag = 1;
    p.pic_init_qp_minus26 = int8_t(pps.pic_init_qp_minus26);
    // These are the picture set's default active counts; each slice's own counts go only into the
    // long slice entries.
    p.num_ref_idx_l0_active_minus1 = uint8_t(pps.num_ref_idx_l0_default_active_minus1);
    p.num_ref_idx_l1_active_minus1 = uint8_t(pps.num_ref_idx_l1_default_active_minus1);
    p.log2_max_frame_num_minus4 = uint8_t(sps.log2_max_frame_num_minus4);
    p.pic_order_cnt_type = uint8_t(sps.pic_order_cnt_type);
    if (sps.pic_order_cnt_type == 0) p.log2_max_pic_order_cnt_lsb_minus4 = uint8_t(sps.log2_max_pic_order_cnt_lsb_minus4);
    if (sps.pic_order_cnt_type == 1) p.delta_pic_order_always_zero_flag = sps.delta_pic_order_always_zero_flag;
    p.direct_8x8_inference_flag = sps.direct_8x8_inference_flag;
    p.entropy_coding_mode_flag = pps.entropy_coding_mode_flag;
    p.pic_order_present_flag = pps.bottom_field_pic_order_in_frame_present_flag;
    p.num_slice_groups_minus1 = uint8_t(pps.num_slice_groups_minus1);
    p.slice_group_map_type = uint8_t(pps.slice_group_map_type);
    p.deblocking_filter_control_present_flag = pps.deblocking_filter_control_present_flag;
    p.redundant_pic_cnt_present_flag = pps.redundant_pic_cnt_present_flag;
}

// Copies the picture set's six 4x4 and two 8x8 scaling lists into m_matrix. Output position j
// takes list element kZigzag4x4[j] or kZigzag8x8[j], so those tables fix the output order. Only
// pps.lists is read, so it must already hold the sequence lists when the picture set carries none.
void CDXVADecoderH264::FillQuantMatrix(const PicParamSet& pps) {
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 16; ++j) m_matrix.bScalingLists4x4[i][j] = pps.lists.list4x4[i][kZigzag4x4[j]];
    for (int j = 0; j < 64; ++j) {
        m_matrix.bScalingLists8x8[0][j] = pps.lists.list8x8[0][kZigzag8x8[j]];
        m_matrix.bScalingLists8x8[1][j] = pps.lists.list8x8[1][kZigzag8x8[j]];
    }
}

// Rejects a target without decoder, configuration or surfaces before changing any state. Otherwise
// it fills the picture parameters and the matrix, which gets 16 in every byte when neither set has
// a matrix. It then empties the slice records, so AddSlice starts at slice 0 with no bitstream
// base.
int CDXVADecoderH264::BeginPicture(PictureSource& source, const DecodeTarget& target) {
    if (!target.decoder || !target.config || target.surfaceCount == 0) return -1;
    FillPictureParams(source, target);
    // The picture set's lists are the sequence's unless it carries its own; either way they
    // are the ones the picture is coded with (flat when neither set carries a matrix).
    if (source.sps->seq_scaling_matrix_present_flag || source.pps->pic_scaling_matrix_present_flag)
        FillQuantMatrix(*source.pps);
    else
        std::memset(&m_matrix, 16, sizeof m_matrix);
    m_sliceCount = 0;
    m_bitstreamSize = 0;
    m_bitstreamBase = nullptr;
    return 0;
}

// Fills one long-format slice entry from the slice header. SliceBytesInBuffer counts the payload
// plus its one-byte NAL header, and BitOffsetToSliceData adds 8 bits for that header byte to the
// header length. FillBitstream later rewrites the location and byte count and fills
// NumMbsForSlice.
void CDXVADecoderH264::FillSliceLong(DXVA_Slice_H264_Long& entry, const PictureSource& source, uint32_t location,
                                     const DecodeTarget& target) {
    const SliceHeader& slice = *source.slice;
    std::memset(&entry, 0, sizeof entry);
    entry.BSNALunitDataLocation = location;
    entry.SliceBytesInBuffer = source.nal->payloadSize + 1;
    entry.first_mb_in_slice = uint16_t(slice.first_mb_in_slice);
    entry.BitOffsetToSliceData = uint16_t(slice.headerLength + 8);
    entry.slice_type = uint8_t(slice.slice_type);
    entry.num_ref_idx_l0_active_minus1 = uint8_t(slice.num_ref_idx_l0_active_minus1);
    entry.num_ref_idx_l1_active_minus1 = uint8_t(slice.num_ref_idx_l1_active_minus1);
    entry.slice_alpha_c0_offset_div2 = int8_t(slice.slice_alpha_c0_offset_div2);
    entry.slice_beta_offset_div2 = int8_t(slice.slice_beta_offset_div2);
    entry.slice_qs_delta = int8_t(slice.slice_qs_delta);
    entry.slice_qp_delta = int8_t(slice.slice_qp_delta);
    entry.redundant_pic_cnt = uint8_t(slice.redundant_pic_cnt);
    entry.disable_deblocking_filter_idc = uint8_t(slice.disable_deblocking_filter_idc);
    // After the first slice since construction or an IDR, every reference list entry gets the
    // index of the first RefFrameList slot naming the reference surface. That index is 0 when the
    // slots are as FillPictureParams sets them, or 127 when no slot matches; for that first slice
    // all entries are 0xff.
    if (m_longListsReady) {
        uint32_t wanted = (m_cursor + 1) % target.surfaceCount;
        uint8_t position = 127;
        for (uint8_t i = 0; i < 16; ++i)
            if (m_picParams.RefFrameList[i].bPicEntry == wanted) {
                position = i;
                break;
            }
        for (auto& list : entry.RefPicList)
            for (auto& item : list) item.bPicEntry = position;
    } else {
        for (auto& list : entry.RefPicList)
            for (auto& item : list) item.bPicEntry = 0xff;
        m_longListsReady = true;
    }
}

// Records one slice of the current picture, up to kMaxSlices; any further slice returns -1.
// Locations are byte offsets from the first slice's NAL header byte, one byte before its payload,
// so every later slice must lie after the first in the same input buffer. With the first header at
// input offset 100 and the second at 612, the second location is 512.
int CDXVADecoderH264::AddSlice(PictureSource& source, const DecodeTarget& target) {
    if (m_sliceCount >= uint32_t(kMaxSlices)) return -1;
    const uint8_t* header = source.nal->payload - 1;
    if (!m_bitstreamBase) m_bitstreamBase = header;
    // The running total only lets EndPicture tell that some bytes were added; FillBitstream uses
    // the per-slice counts.
    m_bitstreamSize += source.nal->payloadSize + 1;
    uint32_t location = uint32_t(header - m_bitstreamBase);
    // The configuration decides the entry format: short entries hold only location and size, while
    // long ones also take the parsed header.
    if (ShortSlices(target))
        m_shortSlices[m_sliceCount] = {location, source.nal->payloadSize + 1, 0};
    else
        FillSliceLong(m_longSlices[m_sliceCount], source, location, target);
    ++m_sliceCount;
    if (source.slice->slice_type != 2 && source.slice->slice_type != 4)
        SetBits(m_picParams.wBitFields, DxvaH264Bits::IntraPicFlag, 0);
    return 0;
}

// Refuses to submit a picture with no slices or no bytes; otherwise it hands over to SubmitFrame.
int CDXVADecoderH264::EndPicture(PictureSource& source, const DecodeTarget& target) {
    if (m_sliceCount == 0 || m_bitstreamSize == 0) {
        std::printf("slice count <= 0 or bitstream_size <= 0.\n");
        return -1;
    }
    return SubmitFrame(source, target);
}

// Claims surface m_cursor, wrapping to 0 once it reaches the count, stores its index and pointer
// in source for the caller to display or copy, and advances m_cursor. It then begins the frame,
// fills the four buffers in order and executes them.
int CDXVADecoderH264::SubmitFrame(PictureSource& source, const DecodeTarget& target) {
    if (m_cursor == target.surfaceCount) m_cursor = 0;
    source.targetIndex = int(m_cursor);
    source.target = target.surfaces[m_cursor];
    ++m_cursor;
    HRESULT hr;
    // BeginFrame is retried while the decoder reports E_PENDING, up to kBusyRetries calls with a 2
    // ms sleep between them, 49 sleeps in all. If the last call still returns E_PENDING, that
    // failure ends the submission.
    for (int pending = 0;;) {
        hr = target.decoder->BeginFrame(source.target, nullptr);
        if (hr != E_PENDING) break;
        if (++pending == kBusyRetries) break;
        usleep(2000);
    }
    if (FAILED(hr)) {
        // The frame number printed is m_cursor after the advance, one more than the surface index.
        std::printf("Failed to begin frame with error, this:%p, 0x%08x, frame %d.\n", static_cast<void*>(this),
                    unsigned(hr), int(m_cursor));
        return -1;
    }
    // There is one descriptor per buffer, in the order Execute receives them: picture parameters,
    // matrix, bitstream, slice control.
    DXVA2_DecodeBufferDesc descs[4]{};
    int result = 0;
    // Each step runs only if the one before succeeded, so a failure skips Execute but not
    // EndFrame.
    if (CopyToBuffer(target, DXVA2_PictureParametersBufferType, sizeof m_picParams, &m_picParams, 0, &descs[0]) < 0) {
        std::printf("Failed to add picture parameter buffer\n");
        result = -1;
    } else if (CopyToBuffer(target, DXVA2_InverseQuantizationMatrixBufferType, sizeof m_matrix, &m_matrix, 0, &descs[1]) < 0) {
        std::printf("Failed to add inverse quantization matrix buffer\n");
        result = -1;
    } else if (FillBitstream(target, &descs[2], &descs[3]) < 0) {
        std::printf("Failed to add bitstream or slice control buffer\n");
        result = -1;
    } else {
        DXVA2_DecodeExecuteParams execute{4, descs, nullptr};
        hr = target.decoder->Execute(&execute);
        if (FAILED(hr)) {
            std::printf("Failed to execute with error 0x%08x\n", unsigned(hr));
            result = -1;
        }
    }
    // EndFrame runs whatever happened after BeginFrame succeeded, so every begun frame is ended;
    // its failure overrides result.
    hr = target.decoder->EndFrame(nullptr);
    if (FAILED(hr)) {
        std::printf("Failed to end frame with error 0x%08x\n", unsigned(hr));
        return -1;
    }
    return result;
}

// Copies each recorded slice into the bitstream buffer behind a three-byte 00 00 01 start code and
// rewrites its entry with the new offset and size, start code included. It then pads with zeros
// and copies the entries into the slice control buffer. Slices of 1000 and 500 bytes become offset
// 0 size 1003 and offset 1003 size 503; written reaches 1506, and 30 zeros bring it to 1536, which
// is 12 × 128.
int CDXVADecoderH264::FillBitstream(const DecodeTarget& target, DXVA2_DecodeBufferDesc* bitstream,
                                    DXVA2_DecodeBufferDesc* sliceControl) {
    const uint32_t total = TotalMacroblocks(m_picParams);
    void* buffer = nullptr;
    UINT room = 0;
    if (FAILED(target.decoder->GetBuffer(DXVA2_BitStreamDateBufferType, &buffer, &room))) return -1;
    auto* out = static_cast<uint8_t*>(buffer);
    const bool shortSlices = ShortSlices(target);
    uint32_t written = 0, fitted = 0;
    for (uint32_t i = 0; i < m_sliceCount; ++i) {
        // The entries are packed: their fields are read and written by value.
        uint32_t location = shortSlices ? m_shortSlices[i].BSNALunitDataLocation : m_longSlices[i].BSNALunitDataLocation;
        uint32_t bytes = shortSlices ? m_shortSlices[i].SliceBytesInBuffer : m_longSlices[i].SliceBytesInBuffer;
        // A slice that no longer fits, start code included, ends the copying. The count mismatch
        // then fails the call after the buffer is released; written never exceeds room, so the
        // subtraction cannot wrap.
        if (room - written < uint64_t(bytes) + 3) break;
        out[written] = 0;
        out[written + 1] = 0;
        out[written + 2] = 1;
        std::memcpy(out + written + 3, m_bitstreamBase + location, bytes);
        SetSliceBytes(i, written, bytes + 3, shortSlices);
        written += bytes + 3;
        if (!shortSlices) {
            // Each long entry covers the macroblocks up to the next slice's first one, and the
            // last covers up to the frame total: slices starting at 0 and 40 in a 120-macroblock
            // frame get 40 and 80.
            uint32_t next = i + 1 < m_sliceCount ? m_longSlices[i + 1].first_mb_in_slice : total;
            m_longSlices[i].NumMbsForSlice = uint16_t(next - m_longSlices[i].first_mb_in_slice);
        }
        ++fitted;
    }
    if (fitted > 0) {
        // Padding reaches the next multiple of 128, a full 128 when written already is one, but
        // never goes beyond the buffer; the zeros are counted in the last slice's size.
        uint32_t fill = std::min<uint32_t>(128 - written % 128, room - written);
        std::memset(out + written, 0, fill);
        written += fill;
        uint32_t last = fitted - 1;
        uint32_t location = shortSlices ? m_shortSlices[last].BSNALunitDataLocation : m_longSlices[last].BSNALunitDataLocation;
        uint32_t bytes = shortSlices ? m_shortSlices[last].SliceBytesInBuffer : m_longSlices[last].SliceBytesInBuffer;
        SetSliceBytes(last, location, bytes + fill, shortSlices);
    }
    // The buffer is released before the slice check, so a fetched buffer is never left held.
    if (FAILED(target.decoder->ReleaseBuffer(DXVA2_BitStreamDateBufferType)) || fitted != m_sliceCount) return -1;
    std::memset(bitstream, 0, sizeof *bitstream);
    bitstream->CompressedBufferType = DXVA2_BitStreamDateBufferType;
    bitstream->DataSize = written;
    bitstream->NumMBsInBuffer = total;
    const void* entries = shortSlices ? static_cast<const void*>(m_shortSlices) : static_cast<const void*>(m_longSlices);
    UINT entrySize = shortSlices ? sizeof(DXVA_Slice_H264_Short) : sizeof(DXVA_Slice_H264_Long);
    // The entries are copied only after their offsets, sizes and macroblock counts were rewritten
    // above; both descriptors report the frame's macroblock total.
    return CopyToBuffer(target, DXVA2_SliceControlBufferType, m_sliceCount * entrySize, entries, total, sliceControl);
}

// Writes location and size into whichever entry format the configuration selects.
void CDXVADecoderH264::SetSliceBytes(uint32_t index, uint32_t location, uint32_t bytes, bool shortSlices) {
    if (shortSlices) {
        m_shortSlices[index].BSNALunitDataLocation = location;
        m_shortSlices[index].SliceBytesInBuffer = bytes;
    } else {
        m_longSlices[index].BSNALunitDataLocation = location;
        m_longSlices[index].SliceBytesInBuffer = bytes;
    }
}

// Copies size bytes of data into a decoder buffer of the given type and fills desc for Execute. A
// buffer smaller than size leaves desc untouched and returns -1. Once a buffer is obtained it is
// released in every case, and a failed release returns -1 even after a good copy.
int CDXVADecoderH264::CopyToBuffer(const DecodeTarget& target, UINT type, UINT size, const void* data, UINT macroblocks,
                                   DXVA2_DecodeBufferDesc* desc) {
    void* buffer = nullptr;
    UINT room = 0;
    HRESULT hr = target.decoder->GetBuffer(type, &buffer, &room);
    if (FAILED(hr)) {
        std::printf("Failed to get a buffer for %u: 0x%lx\n", type, static_cast<unsigned long>(uint32_t(hr)));
        return -1;
    }
    int result = 0;
    if (room < size) {
        std::printf("Buffer for type %u was too small\n", type);
        result = -1;
    } else {
        std::memcpy(buffer, data, size);
        std::memset(desc, 0, sizeof *desc);
        desc->CompressedBufferType = type;
        desc->DataSize = size;
        desc->NumMBsInBuffer = macroblocks;
    }
    hr = target.decoder->ReleaseBuffer(type);
    if (FAILED(hr)) {
        std::printf("Failed to release buffer type %u: 0x%lx\n", type, static_cast<unsigned long>(uint32_t(hr)));
        return -1;
    }
    return result;
}

}  // namespace vidrak
