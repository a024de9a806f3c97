/*
 * Rebuilds H.264 sequence and picture parameter sets from submitted decoder picture parameters,
 * and reads the picture parameter set id out of a slice. BitWriter collects an RBSP most
 * significant bit first and offers Exp-Golomb helpers. Its Finish closes the unit with the stop
 * bit and appends it behind a four-byte start code, adding escape bytes as it goes.
 * WriteParameterSets first rejects parameters the written syntax cannot express, then writes the
 * sequence set and the picture set, in that order, into one output. SlicePpsId removes escapes
 * from at most 32 payload bytes and reads three unsigned Exp-Golomb numbers, keeping the third.
 */
#include "ParamSetWriter.h"

namespace d3d9soft {

namespace {

// Bits gather in m_current until eight are in, then the byte moves to m_rbsp; Finish must be the
// last call, since it pads the partial byte and emits the unit.
class BitWriter {
public:
    void Bits(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) Bit((value >> i) & 1u);
    }
    void Bit(uint32_t bit) {
        m_current = uint8_t(m_current << 1 | (bit & 1u));
        if (++m_used == 8) Flush();
    }
    // Unsigned Exp-Golomb: coded is value plus one, and length counts its bits below the leading
    // one. That many zeros come first, then coded in length+1 bits. Value 3 gives coded 4 (binary
    // 100) and length 2, so 00100 is written; value 0 gives the single bit 1.
    void UE(uint32_t value) {
        uint64_t coded = uint64_t(value) + 1;
        int length = 0;
        while ((coded >> length) > 1) ++length;
        Bits(0, length);
        for (int i = length; i >= 0; --i) Bit(uint32_t(coded >> i) & 1u);
    }
    // Signed mapping: a positive v becomes 2v-1, and zero or a negative v becomes -2v. So 1, -1
    // and 2 map to 1, 2 and 3.
    void SE(int32_t value) { UE(value > 0 ? uint32_t(2 * value - 1) : uint32_t(-2 * int64_t(value))); }
    // rbsp_stop_one_bit and alignment, then the unit with emulation prevention as it goes out.
    void Finish(std::vector<uint8_t>& out) {
        Bit(1);
        while (m_used != 0) Bit(0);
        out.insert(out.end(), {0, 0, 0, 1});
        int zeros = 0;
        for (size_t i = 0; i < m_rbsp.size(); ++i) {
            uint8_t byte = m_rbsp[i];
            // Two zero bytes followed by a byte of 0 to 3 get an escape byte 3 between them, and
            // the count restarts after it: payload 00 00 01 goes out as 00 00 03 01.
            if (i > 0 && zeros >= 2 && byte <= 3) {  // the header byte is never escaped
                out.push_back(3);
                zeros = 0;
            }
            out.push_back(byte);
            zeros = byte == 0 ? zeros + 1 : 0;
        }
    }

private:
    void Flush() {
        m_rbsp.push_back(m_current);
        m_current = 0;
        m_used = 0;
    }
    std::vector<uint8_t> m_rbsp;
    uint8_t m_current = 0;
    int m_used = 0;
};

// Reads the single bit of wBitFields at the position named by a DxvaH264Bits constant.
bool Flag(const DXVA_PicParams_H264& params, int bit) { return (params.wBitFields >> bit) & 1u; }

// Writes the list as deltas from the previous entry, starting from 8. Each delta is wrapped into
// -128..127 so that the reader's modulo-256 sum gives the value back: going from 8 to 200 writes
// -64. A zero entry makes the call fail, possibly after some deltas are already in the writer.
bool ScalingList(BitWriter& writer, const uint8_t* values, int count) {
    int last = 8;
    for (int j = 0; j < count; ++j) {
        if (values[j] == 0) return false;
        int delta = int(values[j]) - last;
        if (delta > 127) delta -= 256;
        if (delta < -128) delta += 256;
        writer.SE(delta);
        last = values[j];
    }
    return true;
}

// The matrix counts as flat only when every byte of the whole structure is 16; then no
// picture-level lists are written.
bool Flat(const DXVA_Qmatrix_H264& matrix) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&matrix);
    for (size_t i = 0; i < sizeof matrix; ++i)
        if (bytes[i] != 16) return false;
    return true;
}

}  // namespace

std::optional<uint32_t> SlicePpsId(const uint8_t* nal, size_t size) {
    // Remove emulation prevention from the first bytes: the three numbers fit in them.
    uint8_t rbsp[32];
    size_t used = 0;
    int zeros = 0;
    // Index 0, the NAL header byte, is skipped. An escape byte 3 after two zeros is dropped, and
    // the zero count restarts.
    for (size_t i = 1; i < size && used < sizeof rbsp; ++i) {
        if (zeros >= 2 && nal[i] == 3) {
            zeros = 0;
            continue;
        }
        rbsp[used++] = nal[i];
        zeros = nal[i] == 0 ? zeros + 1 : 0;
    }
    size_t bit = 0;
    // Reads one unsigned Exp-Golomb number at bit. It gives nothing when more than 31 leading
    // zeros appear or when the number would run past the unescaped bytes.
    auto readUE = [&]() -> std::optional<uint32_t> {
        int zerosLead = 0;
        while (bit < used * 8 && !((rbsp[bit / 8] >> (7 - bit % 8)) & 1u)) {
            ++bit;
            if (++zerosLead > 31) return std::nullopt;
        }
        if (bit + 1 + size_t(zerosLead) > used * 8) return std::nullopt;
        ++bit;
        uint32_t value = 0;
        for (int i = 0; i < zerosLead; ++i, ++bit) value = value << 1 | ((rbsp[bit / 8] >> (7 - bit % 8)) & 1u);
        return (1u << zerosLead) - 1 + value;
    };
    // The first two numbers are read only to step past them; the third is the id returned.
    if (!readUE() || !readUE()) return std::nullopt;
    return readUE();
}

bool WriteParameterSets(const DXVA_PicParams_H264& params, const DXVA_Qmatrix_H264& matrix, uint32_t ppsId,
                        std::vector<uint8_t>& out) {
    using namespace DxvaH264Bits;
    bool frameMbsOnly = Flag(params, frame_mbs_only_flag);
    uint32_t chromaFormat = (params.wBitFields >> chroma_format_idc) & 3u;
    // Only 4:2:0, 8-bit, single-slice-group parameters pass, within the ranges written below; a
    // ppsId above 255 is refused as well.
    if (chromaFormat != 1 || params.num_slice_groups_minus1 != 0 || params.bit_depth_luma_minus8 != 0 ||
        params.bit_depth_chroma_minus8 != 0 || params.log2_max_frame_num_minus4 > 12 ||
        params.pic_order_cnt_type > 2 || params.log2_max_pic_order_cnt_lsb_minus4 > 12 || ppsId > 255)
        return false;
    // When fields are possible the height is written in pairs of macroblock rows, so the row count
    // must be even, which means wFrameHeightInMbsMinus1 must be odd.
    if (!frameMbsOnly && (params.wFrameHeightInMbsMinus1 % 2) == 0) return false;

    BitWriter sps;
    sps.Bits(0x67, 8);
    sps.Bits(100, 8);  // written as the high profile: it carries every tool the parameters can name
    sps.Bits(0, 8);
    sps.Bits(51, 8);
    // Sequence set id 0, which the picture set below refers to, then the chroma format, zero
    // bit-depth offsets, no lossless bypass and no sequence scaling matrix.
    sps.UE(0);
    sps.UE(chromaFormat);
    sps.UE(0);
    sps.UE(0);
    sps.Bit(0);
    sps.Bit(0);
    sps.UE(params.log2_max_frame_num_minus4);
    sps.UE(params.pic_order_cnt_type);
    if (params.pic_order_cnt_type == 0) {
        sps.UE(params.log2_max_pic_order_cnt_lsb_minus4);
    } else if (params.pic_order_cnt_type == 1) {
        sps.Bit(params.delta_pic_order_always_zero_flag);
        sps.SE(0);
        sps.SE(0);
        sps.UE(0);
    }
    sps.UE(params.num_ref_frames);
    sps.Bit(0);
    sps.UE(params.wFrameWidthInMbsMinus1);
    // Height in map units: 68 macroblock rows (Minus1 of 67) stay 67 for frame-only streams and
    // become 34 - 1 = 33 when fields are possible.
    sps.UE((params.wFrameHeightInMbsMinus1 + 1u) / (frameMbsOnly ? 1u : 2u) - 1u);
    sps.Bit(frameMbsOnly);
    if (!frameMbsOnly) sps.Bit(Flag(params, MbaffFrameFlag));
    sps.Bit(params.direct_8x8_inference_flag);
    // No frame cropping and no VUI follow.
    sps.Bit(0);
    sps.Bit(0);
    // A false return after this point leaves the sequence set already appended to out.
    sps.Finish(out);

    BitWriter pps;
    pps.Bits(0x68, 8);
    pps.UE(ppsId);
    // Refers to sequence set 0 and uses a single slice group.
    pps.UE(0);
    pps.Bit(params.entropy_coding_mode_flag);
    pps.Bit(params.pic_order_present_flag);
    pps.UE(0);
    pps.UE(params.num_ref_idx_l0_active_minus1);
    pps.UE(params.num_ref_idx_l1_active_minus1);
    pps.Bit(Flag(params, weighted_pred_flag));
    pps.Bits((params.wBitFields >> weighted_bipred_idc) & 3u, 2);
    pps.SE(params.pic_init_qp_minus26);
    pps.SE(params.pic_init_qs_minus26);
    pps.SE(params.chroma_qp_index_offset);
    pps.Bit(params.deblocking_filter_control_present_flag);
    pps.Bit(Flag(params, constrained_intra_pred_flag));
    pps.Bit(params.redundant_pic_cnt_present_flag);
    bool transform8x8 = Flag(params, transform_8x8_mode_flag);
    pps.Bit(transform8x8);
    // Lists are written only when the matrix differs from flat 16; each one is then marked present
    // and coded explicitly.
    bool lists = !Flat(matrix);
    pps.Bit(lists);
    if (lists) {
        for (int i = 0; i < 6; ++i) {
            pps.Bit(1);
            if (!ScalingList(pps, matrix.bScalingLists4x4[i], 16)) return false;
        }
        // The 8x8 lists exist only with the 8x8 transform, and for 4:2:0 only two of them are
        // written.
        for (int i = 0; transform8x8 && i < 2; ++i) {
            pps.Bit(1);
            if (!ScalingList(pps, matrix.bScalingLists8x8[i], 64)) return false;
        }
    }
    pps.SE(params.second_chroma_qp_index_offset);
    pps.Finish(out);
    return true;
}

}  // namespace d3d9soft
