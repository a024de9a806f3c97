// What the H.264 parser keeps of an access unit, for the picture submission.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vidrak {

// FindNalUnit fills this record. payload points into the caller's input buffer, so it stays valid
// only while that buffer does.
struct NalUnit {
    // Bits 5–6 of the header byte; zero means a non-reference unit, whose slices carry no marking
    // syntax.
    uint8_t nal_ref_idc = 0;
    // The low 5 bits of the header byte: 1 and 5 are slices, 7 and 8 parameter sets.
    uint8_t nal_unit_type = 0;
    const uint8_t* payload = nullptr;  // the byte after the NAL header
    uint32_t payloadSize = 0;          // up to the next start code or the end of the input
};

// Both arrays are stored in raster order, because DecodeScalingList writes each value at its scan
// position.
struct ScalingLists {
    uint8_t list4x4[6][16];  // raster order: intra Y, Cb, Cr, inter Y, Cb, Cr
    // Only entries 0 and 1 are decoded unless chroma_format_idc is 3.
    uint8_t list8x8[6][64];
};

struct SeqParamSet {
    // Set only after a complete, range-checked parse.
    bool valid = false;
    uint8_t profile_idc = 0;
    bool constraint_set0_flag = false, constraint_set1_flag = false, constraint_set2_flag = false;
    uint8_t level_idc = 0;
    // 1 for every profile outside the high-profile list.
    uint32_t chroma_format_idc = 1;
    bool separate_colour_plane_flag = false;
    uint32_t seq_parameter_set_id = 0;
    bool seq_scaling_matrix_present_flag = false;
    ScalingLists lists{};
    uint32_t log2_max_frame_num_minus4 = 0;
    uint32_t pic_order_cnt_type = 0;
    uint32_t log2_max_pic_order_cnt_lsb_minus4 = 0;
    bool delta_pic_order_always_zero_flag = false;
    int32_t offset_for_non_ref_pic = 0;
    int32_t offset_for_top_to_bottom_field = 0;
    uint32_t num_ref_frames_in_pic_order_cnt_cycle = 0;
    // 256 entries, because the cycle count is rejected above 255.
    int32_t offset_for_ref_frame[256] = {};
    uint32_t max_num_ref_frames = 0;
    bool gaps_in_frame_num_value_allowed_flag = false;
    uint32_t pic_width_in_mbs_minus1 = 0;
    uint32_t pic_height_in_map_units_minus1 = 0;
    // When false, each map unit is a field pair and picture heights double.
    bool frame_mbs_only_flag = true;
    bool mb_adaptive_frame_field_flag = false;
    bool direct_8x8_inference_flag = false;
    bool frame_cropping_flag = false;
    uint32_t frame_crop_left_offset = 0, frame_crop_right_offset = 0;
    uint32_t frame_crop_top_offset = 0, frame_crop_bottom_offset = 0;
    bool vui_parameters_present_flag = false;
};

struct PicParamSet {
    bool valid = false;
    uint32_t pic_parameter_set_id = 0;
    uint32_t seq_parameter_set_id = 0;
    bool entropy_coding_mode_flag = false;
    bool bottom_field_pic_order_in_frame_present_flag = false;
    uint32_t num_slice_groups_minus1 = 0;
    uint32_t slice_group_map_type = 0;
    // Indexed up to num_slice_groups_minus1, which is at most 7.
    uint32_t run_length_minus1[8] = {};
    uint32_t top_left[8] = {};
    uint32_t bottom_right[8] = {};
    bool slice_group_change_direction_flag = false;
    uint32_t slice_group_change_rate_minus1 = 0;
    uint32_t pic_size_in_map_units_minus1 = 0;
    uint32_t num_ref_idx_l0_default_active_minus1 = 0;
    uint32_t num_ref_idx_l1_default_active_minus1 = 0;
    bool weighted_pred_flag = false;
    uint32_t weighted_bipred_idc = 0;
    int32_t pic_init_qp_minus26 = 0;
    int32_t pic_init_qs_minus26 = 0;
    int32_t chroma_qp_index_offset = 0;
    // Equal to chroma_qp_index_offset unless the set carries its own.
    int32_t second_chroma_qp_index_offset = 0;
    bool deblocking_filter_control_present_flag = false;
    bool constrained_intra_pred_flag = false;
    bool redundant_pic_cnt_present_flag = false;
    bool transform_8x8_mode_flag = false;
    bool pic_scaling_matrix_present_flag = false;
    // A copy of the sequence set's lists, replaced only by the picture set's own matrix.
    ScalingLists lists{};
};

struct RefListOperation {
    uint32_t modification_of_pic_nums_idc = 0;
    uint32_t value = 0;  // abs_diff_pic_num_minus1 or long_term_pic_num
};

struct MarkingOperation {
    uint32_t memory_management_control_operation = 0;
    uint32_t difference_of_pic_nums_minus1 = 0;
    uint32_t long_term_pic_num = 0;
    uint32_t long_term_frame_idx = 0;
    uint32_t max_long_term_frame_idx_plus1 = 0;
};

struct WeightEntry {
    bool luma_weight_flag = false;
    int32_t luma_weight = 0, luma_offset = 0;
    bool chroma_weight_flag = false;
    int32_t chroma_weight[2] = {}, chroma_offset[2] = {};
};

// Each reorder list and the marking list of a slice holds at most this many operations; one more
// fails the slice.
constexpr int kMaxListOperations = 32;
// Weight tables per list; active reference counts are checked ≤ 32 before weights are read.
constexpr int kMaxReferences = 32;

struct SliceHeader {
    uint32_t first_mb_in_slice = 0;
    uint32_t slice_type = 0;  // 0 P, 1 B, 2 I, 3 SP, 4 SI
    uint32_t pic_parameter_set_id = 0;
    uint32_t colour_plane_id = 0;
    // Its width is log2_max_frame_num_minus4 + 4 bits; every slice of an access unit must carry
    // the same value.
    uint32_t frame_num = 0;
    bool field_pic_flag = false;
    bool bottom_field_flag = false;
    uint32_t idr_pic_id = 0;
    uint32_t pic_order_cnt_lsb = 0;
    int32_t delta_pic_order_cnt_bottom = 0;
    int32_t delta_pic_order_cnt[2] = {};
    uint32_t redundant_pic_cnt = 0;
    bool direct_spatial_mv_pred_flag = false;
    bool num_ref_idx_active_override_flag = false;
    uint32_t num_ref_idx_l0_active_minus1 = 0;
    uint32_t num_ref_idx_l1_active_minus1 = 0;
    // Operation counts per list, each at most kMaxListOperations.
    uint32_t reorderCount[2] = {};
    RefListOperation reorder[2][kMaxListOperations] = {};
    uint32_t luma_log2_weight_denom = 0;
    uint32_t chroma_log2_weight_denom = 0;
    // Entries filled in weights per list, equal to that list's active reference count.
    uint32_t weightCount[2] = {};
    WeightEntry weights[2][kMaxReferences] = {};
    bool no_output_of_prior_pics_flag = false;
    bool long_term_reference_flag = false;
    bool adaptive_ref_pic_marking_mode_flag = false;
    uint32_t markingCount = 0;
    MarkingOperation marking[kMaxListOperations] = {};
    uint32_t cabac_init_idc = 0;
    int32_t slice_qp_delta = 0;
    bool sp_for_switch_flag = false;
    int32_t slice_qs_delta = 0;
    uint32_t disable_deblocking_filter_idc = 0;
    int32_t slice_alpha_c0_offset_div2 = 0;
    int32_t slice_beta_offset_div2 = 0;
    // Read only for slice group map types 3–5 when more than one group exists.
    uint32_t slice_group_change_cycle = 0;
    // Header bits after the NAL header byte, plus 8; and the same counted in the payload as sent.
    uint32_t headerLength = 0;
    uint32_t payloadHeaderLength = 0;
};

// One slice NAL unit of the access unit and its header.
struct SliceUnit {
    // Its payload still points into the buffer given to Parse.
    NalUnit nal;
    SliceHeader header;
};

}  // namespace vidrak
