/*
 * Parses one Annex-B access unit. Parse walks the NAL units with FindNalUnit and sends each one by
 * type. Sequence and picture parameter sets go into the single m_sps and m_pps slots, which
 * persist across calls. Slice headers are collected into m_slices, which is rebuilt on every call.
 * A picture set is accepted only if it names the stored sequence set, and a slice only if it names
 * the stored picture set, so the SPS must come before the PPS, and both before the slices, in this
 * call or an earlier one. Any out-of-range element or reader overrun makes Parse return -1.
 */
#include "H264Parser.h"

#include <cstdio>
#include <cstring>

#include "BitReader.h"
#include "H264Tables.h"

namespace vidrak {

namespace {

// Limits of the standard; larger values only come from malformed input.
constexpr uint32_t kMaxSpsId = 31;
constexpr uint32_t kMaxPpsId = 255;
constexpr uint32_t kMaxLog2Minus4 = 12;
constexpr uint32_t kMaxPocCycle = 255;
constexpr uint32_t kMaxRefFrames = 16;
constexpr uint32_t kMaxSliceGroupsMinus1 = 7;
constexpr uint32_t kMaxRefIdxMinus1 = 31;
// Bounds the macroblock product width × height in ParseSps and the map-unit counts in ParsePps,
// which keeps loops and 64-bit products small.
constexpr uint32_t kMaxPictureMbs = 139264;  // the largest frame of any level
// A per-side limit in macroblocks (16384 pixels), checked for the width and for the height doubled
// for field coding.
constexpr uint32_t kMaxWidthMbs = 1024;

// Profiles whose sequence set carries chroma format, bit depths and scaling matrices; every other
// profile is given chroma_format_idc 1 after parsing.
bool HighProfile(uint32_t profile) {
    switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86: case 118: case 128: case 138: case 139: case 134: case 135:
        return true;
    default:
        return false;
    }
}

bool IsP(uint32_t type) { return type == 0 || type == 3; }
bool IsB(uint32_t type) { return type == 1; }
bool IsIntra(uint32_t type) { return type == 2 || type == 4; }

// Smallest bits with 2^bits ≥ value, e.g. 5 → 3, 8 → 3, 1 → 0, 0 → 0; the 64-bit shift lets values
// up to 2^32-1 end at 32 without overflow.
uint32_t CeilLog2(uint32_t value) {
    uint32_t bits = 0;
    while ((uint64_t(1) << bits) < value) ++bits;
    return bits;
}

// One list: its present flag, then (when present) its delta-coded values in scan order.
void DecodeScalingList(BitReader& reader, uint8_t* list, int size, const uint8_t* defaults, const uint8_t* fallback) {
    // An absent list copies the fall-back, which is the caller's previous list or the sequence
    // set's list, not the default table.
    if (!reader.Flag()) {
        std::memcpy(list, fallback, size_t(size));
        return;
    }
    const uint8_t* scan = size == 16 ? kZigzag4x4.data() : kZigzag8x8.data();
    int last = 8, next = 8;
    for (int i = 0; i < size; ++i) {
        // Once next reaches 0, no more deltas are read and every remaining position repeats the
        // last value.
        if (next != 0) {
            int32_t delta = reader.SE();
            if (delta < -128 || delta > 127) delta = 0;  // out of range: the unit is flagged below
            // Adding 256 keeps the result non-negative: last 8 with delta -10 gives (8-10+256)%256
            // = 254.
            next = (last + delta + 256) % 256;
            // A zero as the very first value selects the default table for the whole list.
            if (i == 0 && next == 0) {
                std::memcpy(list, defaults, size_t(size));
                return;
            }
        }
        // The stream is in zigzag order, but the value is written at its raster position scan[i],
        // so stored lists are in raster order.
        list[scan[i]] = uint8_t(next != 0 ? next : last);
        last = list[scan[i]];
    }
}

}  // namespace

// Returns -1 on null data. m_slices is cleared first, so slices never carry over, while parameter
// sets do.
int CH264Parser::Parse(const uint8_t* data, size_t length) {
    m_slices.clear();
    if (!data) return -1;
    const uint8_t* end = data + length;
    const uint8_t* position = data;
    NalUnit nal;
    const uint8_t* next = nullptr;
    while (FindNalUnit(position, end, nal, &next)) {
        // Set before parsing, so after a -1 return LastNalUnit() is the unit that failed.
        m_nal = nal;
        switch (nal.nal_unit_type) {
        case 1:
        case 5: {
            // The 17th slice of an access unit fails the whole parse rather than being dropped.
            if (m_slices.size() >= size_t(kMaxSlices)) return -1;
            SliceUnit slice{nal, {}};
            if (!ParseSliceHeader(nal, slice.header)) return -1;
            if (!m_slices.empty()) {
                // Every slice belongs to the one picture of the access unit.
                const SliceUnit& first = m_slices.front();
                // Later slices must match the first in IDR-ness and frame_num, and
                // first_mb_in_slice must strictly increase, e.g. 0, 40, 40 rejects the third
                // slice.
                if (slice.nal.nal_unit_type != first.nal.nal_unit_type || slice.header.frame_num != first.header.frame_num ||
                    slice.header.first_mb_in_slice <= m_slices.back().header.first_mb_in_slice)
                    return -1;
            }
            m_slices.push_back(slice);
            break;
        }
        case 7:
            if (!ParseSps(nal)) return -1;
            break;
        case 8:
            if (!ParsePps(nal)) return -1;
            break;
        // These types are logged to stdout and skipped; all other types not handled above are
        // skipped without output.
        case 0: case 14: case 15: case 16: case 17: case 18:
        case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31:
            std::printf("nal_unit_type:%d\n", nal.nal_unit_type);
            break;
        default:
            break;
        }
        // next is the following start code, so the loop ends when no further start code exists.
        position = next;
    }
    // Input holding only parameter sets still stores them but returns -1.
    return m_slices.empty() ? -1 : int(m_slices.size());
}

// For a sequence set, the first lists fall back to the default tables. For a picture set, they
// fall back to the sequence set's lists when it had its own matrix. Other lists fall back to the
// list before them.
bool CH264Parser::DecodeScalingMatrices(BitReader& reader, bool forSps, const SeqParamSet& sps, bool transform8x8,
                                        ScalingLists& lists, bool* present) {
    const bool spsLists = !forSps && sps.seq_scaling_matrix_present_flag;
    const uint8_t* intra4 = spsLists ? sps.lists.list4x4[0] : kDefault4x4Intra.data();
    const uint8_t* inter4 = spsLists ? sps.lists.list4x4[3] : kDefault4x4Inter.data();
    const uint8_t* intra8 = spsLists ? sps.lists.list8x8[0] : kDefault8x8Intra.data();
    const uint8_t* inter8 = spsLists ? sps.lists.list8x8[1] : kDefault8x8Inter.data();
    // When the matrix flag is clear, neither the lists nor *present are touched. A sequence set
    // keeps its flat 16s, and a picture set keeps its copy of the SPS lists.
    if (!reader.Flag()) return !reader.Overrun();
    *present = true;
    DecodeScalingList(reader, lists.list4x4[0], 16, kDefault4x4Intra.data(), intra4);
    // Cb falls back to Y and Cr to Cb, so these calls must run in this order.
    DecodeScalingList(reader, lists.list4x4[1], 16, kDefault4x4Intra.data(), lists.list4x4[0]);
    DecodeScalingList(reader, lists.list4x4[2], 16, kDefault4x4Intra.data(), lists.list4x4[1]);
    DecodeScalingList(reader, lists.list4x4[3], 16, kDefault4x4Inter.data(), inter4);
    DecodeScalingList(reader, lists.list4x4[4], 16, kDefault4x4Inter.data(), lists.list4x4[3]);
    DecodeScalingList(reader, lists.list4x4[5], 16, kDefault4x4Inter.data(), lists.list4x4[4]);
    // The sequence call passes transform8x8 true, so it always reads the two luma 8x8 lists; a
    // picture set reads them only with transform_8x8_mode_flag.
    if (forSps || transform8x8) {
        // 8x8 lists are held as intra Y, inter Y, then for 4:4:4 intra Cb, inter Cb, intra Cr, inter Cr.
        DecodeScalingList(reader, lists.list8x8[0], 64, kDefault8x8Intra.data(), intra8);
        DecodeScalingList(reader, lists.list8x8[1], 64, kDefault8x8Inter.data(), inter8);
        // 4:4:4 adds the four chroma 8x8 lists, each falling back to the list two slots earlier of
        // the same kind.
        if (sps.chroma_format_idc == 3) {
            DecodeScalingList(reader, lists.list8x8[2], 64, kDefault8x8Intra.data(), lists.list8x8[0]);
            DecodeScalingList(reader, lists.list8x8[3], 64, kDefault8x8Inter.data(), lists.list8x8[1]);
            DecodeScalingList(reader, lists.list8x8[4], 64, kDefault8x8Intra.data(), lists.list8x8[2]);
            DecodeScalingList(reader, lists.list8x8[5], 64, kDefault8x8Inter.data(), lists.list8x8[3]);
        }
    }
    // DecodeScalingList does not check for overrun itself, so reading past the end is caught only
    // here.
    return !reader.Overrun();
}

// Parses into a local copy and assigns m_sps only on full success, so a rejected set leaves the
// earlier one in place.
bool CH264Parser::ParseSps(const NalUnit& nal) {
    BitReader reader(nal.payload, nal.payloadSize);
    SeqParamSet sps;
    sps.profile_idc = uint8_t(reader.Bits(8));
    uint32_t constraints = reader.Bits(8);
    // The first three constraint flags are the top three bits of the byte after profile_idc.
    sps.constraint_set0_flag = constraints & 0x80;
    sps.constraint_set1_flag = constraints & 0x40;
    sps.constraint_set2_flag = constraints & 0x20;
    sps.level_idc = uint8_t(reader.Bits(8));
    sps.seq_parameter_set_id = reader.UE();
    if (sps.seq_parameter_set_id > kMaxSpsId) return false;
    // Without a matrix of its own a sequence scales flat.
    std::memset(&sps.lists, 16, sizeof sps.lists);
    if (HighProfile(sps.profile_idc)) {
        sps.chroma_format_idc = reader.UE();
        if (sps.chroma_format_idc > 3) return false;
        if (sps.chroma_format_idc == 3) sps.separate_colour_plane_flag = reader.Flag();
        // Luma and chroma bit_depth_minus8 must each be ≤ 6; if the first fails, the second is not
        // read.
        if (reader.UE() > 6 || reader.UE() > 6) return false;  // bit depths
        reader.Flag();                                          // qpprime_y_zero_transform_bypass_flag
        if (!DecodeScalingMatrices(reader, true, sps, true, sps.lists, &sps.seq_scaling_matrix_present_flag)) return false;
    }
    sps.log2_max_frame_num_minus4 = reader.UE();
    sps.pic_order_cnt_type = reader.UE();
    if (sps.log2_max_frame_num_minus4 > kMaxLog2Minus4 || sps.pic_order_cnt_type > 2) return false;
    if (sps.pic_order_cnt_type == 0) {
        sps.log2_max_pic_order_cnt_lsb_minus4 = reader.UE();
        if (sps.log2_max_pic_order_cnt_lsb_minus4 > kMaxLog2Minus4) return false;
    } else if (sps.pic_order_cnt_type == 1) {
        sps.delta_pic_order_always_zero_flag = reader.Flag();
        sps.offset_for_non_ref_pic = reader.SE();
        sps.offset_for_top_to_bottom_field = reader.SE();
        sps.num_ref_frames_in_pic_order_cnt_cycle = reader.UE();
        if (sps.num_ref_frames_in_pic_order_cnt_cycle > kMaxPocCycle) return false;
        // The count is at most 255, so the array of 256 cannot be overrun, and stopping on overrun
        // ends the loop early on truncated data.
        for (uint32_t i = 0; i < sps.num_ref_frames_in_pic_order_cnt_cycle && !reader.Overrun(); ++i)
            sps.offset_for_ref_frame[i] = reader.SE();
    }
    sps.max_num_ref_frames = reader.UE();
    sps.gaps_in_frame_num_value_allowed_flag = reader.Flag();
    sps.pic_width_in_mbs_minus1 = reader.UE();
    sps.pic_height_in_map_units_minus1 = reader.UE();
    sps.frame_mbs_only_flag = reader.Flag();
    if (!sps.frame_mbs_only_flag) sps.mb_adaptive_frame_field_flag = reader.Flag();
    uint64_t widthMbs = uint64_t(sps.pic_width_in_mbs_minus1) + 1;
    // Without frame_mbs_only, map units are field pairs, so the height doubles: 34 map units give
    // 68 macroblock rows.
    uint64_t heightMbs = (uint64_t(sps.pic_height_in_map_units_minus1) + 1) * (sps.frame_mbs_only_flag ? 1 : 2);
    // 64-bit products keep large UE values from wrapping, e.g. 1920×1088 is 120×68 = 8160
    // macroblocks, well under the limit.
    if (sps.max_num_ref_frames > kMaxRefFrames || widthMbs > kMaxWidthMbs || heightMbs > kMaxWidthMbs ||
        widthMbs * heightMbs > kMaxPictureMbs)
        return false;
    sps.direct_8x8_inference_flag = reader.Flag();
    sps.frame_cropping_flag = reader.Flag();
    if (sps.frame_cropping_flag) {
        sps.frame_crop_left_offset = reader.UE();
        sps.frame_crop_right_offset = reader.UE();
        sps.frame_crop_top_offset = reader.UE();
        sps.frame_crop_bottom_offset = reader.UE();
        // The crop sums must stay below 8 units per macroblock; for 120 macroblocks, left+right
        // must be under 960.
        if (uint64_t(sps.frame_crop_left_offset) + sps.frame_crop_right_offset >= widthMbs * 8 ||
            uint64_t(sps.frame_crop_top_offset) + sps.frame_crop_bottom_offset >= heightMbs * 8)
            return false;
    }
    // VUI contents are not parsed; reading stops after this flag.
    sps.vui_parameters_present_flag = reader.Flag();
    // This one overrun check covers every read above that was not checked earlier.
    if (reader.Overrun()) return false;
    if (!HighProfile(sps.profile_idc)) sps.chroma_format_idc = 1;
    sps.valid = true;
    m_sps = sps;
    return true;
}

bool CH264Parser::ParsePps(const NalUnit& nal) {
    BitReader reader(nal.payload, nal.payloadSize);
    PicParamSet pps;
    pps.pic_parameter_set_id = reader.UE();
    pps.seq_parameter_set_id = reader.UE();
    // A rejected set leaves m_pps unchanged because it is assigned only at the end.
    if (pps.pic_parameter_set_id > kMaxPpsId || pps.seq_parameter_set_id > kMaxSpsId) return false;
    // Only one sequence parameter set is kept: a picture set must name it.
    if (!m_sps.valid || pps.seq_parameter_set_id != m_sps.seq_parameter_set_id) return false;
    pps.entropy_coding_mode_flag = reader.Flag();
    pps.bottom_field_pic_order_in_frame_present_flag = reader.Flag();
    pps.num_slice_groups_minus1 = reader.UE();
    if (pps.num_slice_groups_minus1 > kMaxSliceGroupsMinus1) return false;
    if (pps.num_slice_groups_minus1 > 0) {
        pps.slice_group_map_type = reader.UE();
        if (pps.slice_group_map_type > 6) return false;
        if (pps.slice_group_map_type == 0) {
            // num_slice_groups_minus1 ≤ 7 keeps i within the 8-entry arrays.
            for (uint32_t i = 0; i <= pps.num_slice_groups_minus1; ++i) pps.run_length_minus1[i] = reader.UE();
        } else if (pps.slice_group_map_type == 2) {
            for (uint32_t i = 0; i < pps.num_slice_groups_minus1; ++i) {
                pps.top_left[i] = reader.UE();
                pps.bottom_right[i] = reader.UE();
            }
        } else if (pps.slice_group_map_type >= 3 && pps.slice_group_map_type <= 5) {
            pps.slice_group_change_direction_flag = reader.Flag();
            pps.slice_group_change_rate_minus1 = reader.UE();
            if (pps.slice_group_change_rate_minus1 >= kMaxPictureMbs) return false;
        } else if (pps.slice_group_map_type == 6) {
            pps.pic_size_in_map_units_minus1 = reader.UE();
            if (pps.pic_size_in_map_units_minus1 >= kMaxPictureMbs) return false;
            // Each slice_group_id takes CeilLog2(groups) bits, e.g. 3 groups → 2 bits. The values
            // are read and discarded, and overrun stops the loop.
            int bits = int(CeilLog2(pps.num_slice_groups_minus1 + 1));
            for (uint32_t i = 0; i <= pps.pic_size_in_map_units_minus1 && !reader.Overrun(); ++i) reader.Bits(bits);
        }
    }
    pps.num_ref_idx_l0_default_active_minus1 = reader.UE();
    pps.num_ref_idx_l1_default_active_minus1 = reader.UE();
    pps.weighted_pred_flag = reader.Flag();
    pps.weighted_bipred_idc = reader.Bits(2);
    pps.pic_init_qp_minus26 = reader.SE();
    pps.pic_init_qs_minus26 = reader.SE();
    pps.chroma_qp_index_offset = reader.SE();
    // The QP ranges allow init QP 0–51; the chroma offsets may be −12 to 12.
    if (pps.num_ref_idx_l0_default_active_minus1 > kMaxRefIdxMinus1 ||
        pps.num_ref_idx_l1_default_active_minus1 > kMaxRefIdxMinus1 || pps.weighted_bipred_idc > 2 ||
        pps.pic_init_qp_minus26 < -26 || pps.pic_init_qp_minus26 > 25 || pps.pic_init_qs_minus26 < -26 ||
        pps.pic_init_qs_minus26 > 25 || pps.chroma_qp_index_offset < -12 || pps.chroma_qp_index_offset > 12)
        return false;
    pps.deblocking_filter_control_present_flag = reader.Flag();
    pps.constrained_intra_pred_flag = reader.Flag();
    pps.redundant_pic_cnt_present_flag = reader.Flag();
    // These defaults hold when the optional trailing fields are absent: no 8x8 transform, the SPS
    // lists, and a second offset equal to the first.
    pps.transform_8x8_mode_flag = false;
    pps.lists = m_sps.lists;
    pps.second_chroma_qp_index_offset = pps.chroma_qp_index_offset;
    // For profiles 66, 77 and 88 with any of constraint flags 0–2 set, trailing fields are never
    // read, even if data remains.
    bool constrainedBaseline = (m_sps.profile_idc == 66 || m_sps.profile_idc == 77 || m_sps.profile_idc == 88) &&
                               (m_sps.constraint_set0_flag || m_sps.constraint_set1_flag || m_sps.constraint_set2_flag);
    if (reader.MoreRbspData() && !constrainedBaseline) {
        pps.transform_8x8_mode_flag = reader.Flag();
        // forSps false makes the fall-back use the stored sequence set's lists when it carried a
        // matrix.
        if (!DecodeScalingMatrices(reader, false, m_sps, pps.transform_8x8_mode_flag, pps.lists,
                                   &pps.pic_scaling_matrix_present_flag))
            return false;
        pps.second_chroma_qp_index_offset = reader.SE();
        if (pps.second_chroma_qp_index_offset < -12 || pps.second_chroma_qp_index_offset > 12) return false;
    }
    if (reader.Overrun()) return false;
    pps.valid = true;
    m_pps = pps;
    return true;
}

// count is the active reference count and has already been checked ≤ 32, so it fits the 32 entries
// per list.
bool CH264Parser::ParseWeights(BitReader& reader, SliceHeader& header, int list) const {
    uint32_t count = (list == 0 ? header.num_ref_idx_l0_active_minus1 : header.num_ref_idx_l1_active_minus1) + 1;
    header.weightCount[list] = count;
    for (uint32_t i = 0; i < count; ++i) {
        WeightEntry& entry = header.weights[list][i];
        entry.luma_weight_flag = reader.Flag();
        if (entry.luma_weight_flag) {
            entry.luma_weight = reader.SE();
            entry.luma_offset = reader.SE();
        }
        if (m_sps.chroma_format_idc != 0) {
            entry.chroma_weight_flag = reader.Flag();
            // Runs twice (Cb then Cr) only when the chroma flag is set.
            for (int j = 0; entry.chroma_weight_flag && j < 2; ++j) {
                entry.chroma_weight[j] = reader.SE();
                entry.chroma_offset[j] = reader.SE();
            }
        }
        // Checking on each entry stops a truncated table early instead of filling all entries from
        // an exhausted reader.
        if (reader.Overrun()) return false;
    }
    return true;
}

// An IDR picture reads just its two flags. Other reference pictures read operations until
// operation 0.
bool CH264Parser::ParseMarking(BitReader& reader, const NalUnit& nal, SliceHeader& header) const {
    if (nal.nal_unit_type == 5) {
        header.no_output_of_prior_pics_flag = reader.Flag();
        header.long_term_reference_flag = reader.Flag();
        return true;
    }
    header.adaptive_ref_pic_marking_mode_flag = reader.Flag();
    if (!header.adaptive_ref_pic_marking_mode_flag) return true;
    for (;;) {
        uint32_t operation = reader.UE();
        if (operation == 0) return !reader.Overrun();
        // More than 32 operations, an unknown operation, or an overrun ends the loop with failure,
        // so truncated data cannot loop forever.
        if (operation > 6 || header.markingCount >= uint32_t(kMaxListOperations) || reader.Overrun()) return false;
        MarkingOperation& entry = header.marking[header.markingCount++];
        entry.memory_management_control_operation = operation;
        // Operations 1 and 3 carry a picture number difference, 2 a long-term picture number, 3
        // and 6 a frame index, and 4 the maximum index; 5 carries nothing.
        if (operation == 1 || operation == 3) entry.difference_of_pic_nums_minus1 = reader.UE();
        if (operation == 2) entry.long_term_pic_num = reader.UE();
        if (operation == 3 || operation == 6) entry.long_term_frame_idx = reader.UE();
        if (operation == 4) entry.max_long_term_frame_idx_plus1 = reader.UE();
    }
}

// Reads against the stored m_sps and m_pps. Fields are read only when those sets enable them, so
// the order of reads follows the flags.
bool CH264Parser::ParseSliceHeader(const NalUnit& nal, SliceHeader& header) const {
    BitReader reader(nal.payload, nal.payloadSize);
    header.first_mb_in_slice = reader.UE();
    uint32_t sliceType = reader.UE();
    if (sliceType > 9) return false;
    // Types 5–9 fold to 0–4, e.g. 7 → 2 (I).
    header.slice_type = sliceType > 4 ? sliceType - 5 : sliceType;
    header.pic_parameter_set_id = reader.UE();
    if (reader.Overrun() || !m_sps.valid || !m_pps.valid || header.pic_parameter_set_id != m_pps.pic_parameter_set_id)
        return false;
    // Counts frame macroblocks, doubled when fields are possible; a slice must start inside the
    // picture.
    uint64_t pictureMbs = (uint64_t(m_sps.pic_width_in_mbs_minus1) + 1) * (m_sps.pic_height_in_map_units_minus1 + 1) *
                          (m_sps.frame_mbs_only_flag ? 1 : 2);
    if (header.first_mb_in_slice >= pictureMbs) return false;
    if (m_sps.separate_colour_plane_flag) header.colour_plane_id = reader.Bits(2);
    // frame_num is log2_max_frame_num_minus4 + 4 bits wide, so 4 to 16 bits.
    header.frame_num = reader.Bits(int(m_sps.log2_max_frame_num_minus4 + 4));
    if (!m_sps.frame_mbs_only_flag) {
        header.field_pic_flag = reader.Flag();
        if (header.field_pic_flag) header.bottom_field_flag = reader.Flag();
    }
    if (nal.nal_unit_type == 5) header.idr_pic_id = reader.UE();
    if (m_sps.pic_order_cnt_type == 0) {
        header.pic_order_cnt_lsb = reader.Bits(int(m_sps.log2_max_pic_order_cnt_lsb_minus4 + 4));
        if (m_pps.bottom_field_pic_order_in_frame_present_flag && !header.field_pic_flag)
            header.delta_pic_order_cnt_bottom = reader.SE();
    }
    if (m_sps.pic_order_cnt_type == 1 && !m_sps.delta_pic_order_always_zero_flag) {
        header.delta_pic_order_cnt[0] = reader.SE();
        if (m_pps.bottom_field_pic_order_in_frame_present_flag && !header.field_pic_flag)
            header.delta_pic_order_cnt[1] = reader.SE();
    }
    if (m_pps.redundant_pic_cnt_present_flag) header.redundant_pic_cnt = reader.UE();
    if (IsB(header.slice_type)) header.direct_spatial_mv_pred_flag = reader.Flag();
    // The defaults come from the picture set and are replaced only when the override flag is set.
    header.num_ref_idx_l0_active_minus1 = m_pps.num_ref_idx_l0_default_active_minus1;
    header.num_ref_idx_l1_active_minus1 = m_pps.num_ref_idx_l1_default_active_minus1;
    if (IsP(header.slice_type) || IsB(header.slice_type)) {
        header.num_ref_idx_active_override_flag = reader.Flag();
        if (header.num_ref_idx_active_override_flag) {
            header.num_ref_idx_l0_active_minus1 = reader.UE();
            if (IsB(header.slice_type)) header.num_ref_idx_l1_active_minus1 = reader.UE();
        }
    }
    if (header.num_ref_idx_l0_active_minus1 > kMaxRefIdxMinus1 || header.num_ref_idx_l1_active_minus1 > kMaxRefIdxMinus1)
        return false;
    for (int list = 0; list < (IsB(header.slice_type) ? 2 : 1) && !IsIntra(header.slice_type); ++list) {
        if (!reader.Flag()) continue;
        for (;;) {
            uint32_t operation = reader.UE();
            // Operation 3 ends the list; 0–2 each carry one value.
            if (operation == 3) break;
            if (operation > 3 || header.reorderCount[list] >= uint32_t(kMaxListOperations) || reader.Overrun()) return false;
            header.reorder[list][header.reorderCount[list]++] = {operation, reader.UE()};
        }
    }
    // Weight tables are present for P/SP slices with weighted_pred_flag, and for B slices when
    // weighted_bipred_idc is 1.
    if ((m_pps.weighted_pred_flag && IsP(header.slice_type)) || (m_pps.weighted_bipred_idc == 1 && IsB(header.slice_type))) {
        header.luma_log2_weight_denom = reader.UE();
        if (m_sps.chroma_format_idc != 0) header.chroma_log2_weight_denom = reader.UE();
        if (header.luma_log2_weight_denom > 7 || header.chroma_log2_weight_denom > 7) return false;
        if (!ParseWeights(reader, header, 0)) return false;
        if (IsB(header.slice_type) && !ParseWeights(reader, header, 1)) return false;
    }
    // Marking syntax exists only in reference NAL units (nal_ref_idc nonzero).
    if (nal.nal_ref_idc != 0 && !ParseMarking(reader, nal, header)) return false;
    if (m_pps.entropy_coding_mode_flag && !IsIntra(header.slice_type)) {
        header.cabac_init_idc = reader.UE();
        if (header.cabac_init_idc > 2) return false;
    }
    header.slice_qp_delta = reader.SE();
    if (header.slice_qp_delta < -87 || header.slice_qp_delta > 77) return false;
    if (header.slice_type == 3 || header.slice_type == 4) {
        if (header.slice_type == 3) header.sp_for_switch_flag = reader.Flag();
        header.slice_qs_delta = reader.SE();
        if (header.slice_qs_delta < -51 || header.slice_qs_delta > 51) return false;
    }
    if (m_pps.deblocking_filter_control_present_flag) {
        header.disable_deblocking_filter_idc = reader.UE();
        if (header.disable_deblocking_filter_idc > 2) return false;
        // idc 1 turns the filter off, and then no offsets are sent.
        if (header.disable_deblocking_filter_idc != 1) {
            header.slice_alpha_c0_offset_div2 = reader.SE();
            header.slice_beta_offset_div2 = reader.SE();
            if (header.slice_alpha_c0_offset_div2 < -6 || header.slice_alpha_c0_offset_div2 > 6 ||
                header.slice_beta_offset_div2 < -6 || header.slice_beta_offset_div2 > 6)
                return false;
        }
    }
    if (m_pps.num_slice_groups_minus1 > 0 && m_pps.slice_group_map_type >= 3 && m_pps.slice_group_map_type <= 5) {
        uint64_t mapUnits = (uint64_t(m_sps.pic_width_in_mbs_minus1) + 1) * (m_sps.pic_height_in_map_units_minus1 + 1);
        uint64_t rate = uint64_t(m_pps.slice_group_change_rate_minus1) + 1;
        // Bits = CeilLog2(mapUnits ÷ rate + 1); 8160 map units at rate 1 give CeilLog2(8161) = 13
        // bits.
        header.slice_group_change_cycle = reader.Bits(int(CeilLog2(uint32_t(mapUnits / rate + 1))));
    }
    if (reader.Overrun()) return false;
    // The extra 8 counts the NAL header byte, e.g. 30 header bits give 38.
    header.headerLength = uint32_t(reader.BitsRead() + 8);
    header.payloadHeaderLength = uint32_t(reader.PayloadBitsRead() + 8);
    return true;
}

}  // namespace vidrak
