// DXVA2 video decoding interfaces and the H.264 buffer layouts of the accelerator interface.
// Included by d3d9soft.h.
#pragma once

#include <cstdint>

// Profiles and identifiers the decoder asks for.
inline constexpr GUID DXVA2_ModeH264_E = {0x1b81be68, 0xa0c7, 0x11d3, {0xb9, 0x84, 0x00, 0xc0, 0x4f, 0x2e, 0x73, 0xc5}};
inline constexpr GUID DXVA2_ModeH264_F = {0x1b81be69, 0xa0c7, 0x11d3, {0xb9, 0x84, 0x00, 0xc0, 0x4f, 0x2e, 0x73, 0xc5}};
inline constexpr GUID DXVA2_ModeH264_VLD_Vendor = {0x604f8e68, 0x4951, 0x4c54, {0x88, 0xfe, 0xab, 0xd2, 0x5c, 0x15, 0xb3, 0xd6}};
inline constexpr GUID DXVA_NoEncrypt = {0x1b81bed0, 0xa0c7, 0x11d3, {0xb9, 0x84, 0x00, 0xc0, 0x4f, 0x2e, 0x73, 0xc5}};
inline constexpr GUID IID_IDirectXVideoDecoderService = {0xfc51a551, 0xd5e7, 0x11d9, {0xaf, 0x55, 0x00, 0x05, 0x4e, 0x43, 0xff, 0x02}};

// Compressed buffer types.
constexpr UINT DXVA2_PictureParametersBufferType = 0;
// Buffer types index the decoder's seven-entry buffer array; 1 to 3 have no buffer there.
constexpr UINT DXVA2_InverseQuantizationMatrixBufferType = 4;
constexpr UINT DXVA2_SliceControlBufferType = 5;
constexpr UINT DXVA2_BitStreamDateBufferType = 6;

// The extended format is kept as one packed integer.
struct DXVA2_ExtendedFormat {
    UINT value;
};
struct DXVA2_Frequency {
    UINT Numerator;
    UINT Denominator;
};
// SampleWidth and SampleHeight size the decoder's bitstream buffer.
struct DXVA2_VideoDesc {
    UINT SampleWidth;
    UINT SampleHeight;
    DXVA2_ExtendedFormat SampleFormat;
    D3DFORMAT Format;
    DXVA2_Frequency InputSampleFreq;
    DXVA2_Frequency OutputFrameFreq;
    UINT UABProtectionLevel;
    UINT Reserved;
};

struct DXVA2_ConfigPictureDecode {
    GUID guidConfigBitstreamEncryption;
    GUID guidConfigMBcontrolEncryption;
    GUID guidConfigResidDiffEncryption;
    // A value of 2 makes the decoder read short slice entries; any other value means long ones.
    UINT ConfigBitstreamRaw;
    UINT ConfigMBcontrolRasterOrder;
    UINT ConfigResidDiffHost;
    UINT ConfigSpatialResid8;
    UINT ConfigResid8Subtraction;
    UINT ConfigSpatialHost8or9Clipping;
    UINT ConfigSpatialResidInterleaved;
    UINT ConfigIntraResidUnsigned;
    UINT ConfigResidDiffAccelerator;
    UINT ConfigHostInverseScan;
    UINT ConfigSpecificIDCT;
    UINT Config4GroupedCoefs;
    uint16_t ConfigMinRenderTargetBuffCount;
    uint16_t ConfigDecoderSpecific;
};
// Three 16-byte GUIDs, twelve UINTs and two 16-bit fields: 48 + 48 + 4 = 100.
static_assert(sizeof(DXVA2_ConfigPictureDecode) == 100);

struct DXVA2_DecodeBufferDesc {
    DWORD CompressedBufferType;
    UINT BufferIndex;
    // Execute accepts only zero here and a DataSize within the buffer's capacity.
    UINT DataOffset;
    UINT DataSize;
    UINT FirstMBaddress;
    UINT NumMBsInBuffer;
    UINT Width;
    UINT Height;
    UINT Stride;
    UINT ReservedBits;
    void* pvPVPState;
};

struct DXVA2_DecodeExtensionData {
    UINT Function;
    void* pPrivateInputData;
    UINT PrivateInputDataSize;
    void* pPrivateOutputData;
    UINT PrivateOutputDataSize;
};

struct DXVA2_DecodeExecuteParams {
    UINT NumCompBuffers;
    DXVA2_DecodeBufferDesc* pCompressedBuffers;
    // Execute does not read the extension data.
    DXVA2_DecodeExtensionData* pExtensionData;
};

class D3D9SOFT_API IDirectXVideoDecoder : public IUnknownSoft {
public:
    virtual HRESULT GetBuffer(UINT type, void** buffer, UINT* size) = 0;
    virtual HRESULT ReleaseBuffer(UINT type) = 0;
    // A frame is begun on a target surface, its buffers are filled and released, it is executed,
    // and then ended.
    virtual HRESULT BeginFrame(IDirect3DSurface9* target, void* protectionData) = 0;
    virtual HRESULT EndFrame(HANDLE* handleComplete) = 0;
    virtual HRESULT Execute(const DXVA2_DecodeExecuteParams* params) = 0;
};

class D3D9SOFT_API IDirectXVideoDecoderService : public IUnknownSoft {
public:
    // The arrays returned are freed with CoTaskMemFree.
    virtual HRESULT GetDecoderDeviceGuids(UINT* count, GUID** guids) = 0;
    virtual HRESULT GetDecoderRenderTargets(const GUID& guid, UINT* count, D3DFORMAT** formats) = 0;
    virtual HRESULT GetDecoderConfigurations(const GUID& guid, const DXVA2_VideoDesc* desc, void* reserved,
                                             UINT* count, DXVA2_ConfigPictureDecode** configs) = 0;
    // backBuffers + 1 surfaces into surfaces[]; sharedHandle, when given, receives one per call.
    virtual HRESULT CreateSurface(UINT width, UINT height, UINT backBuffers, D3DFORMAT format, UINT pool,
                                  DWORD usage, DWORD type, IDirect3DSurface9** surfaces, HANDLE* sharedHandle) = 0;
    virtual HRESULT CreateVideoDecoder(const GUID& guid, const DXVA2_VideoDesc* desc,
                                       const DXVA2_ConfigPictureDecode* config, IDirect3DSurface9** surfaces,
                                       UINT count, IDirectXVideoDecoder** decoder) = 0;
};

class D3D9SOFT_API IDirect3DDeviceManager9 : public IUnknownSoft {
public:
    virtual HRESULT ResetDevice(IDirect3DDevice9Ex* device, UINT resetToken) = 0;
    virtual HRESULT OpenDeviceHandle(HANDLE* handle) = 0;
    virtual HRESULT CloseDeviceHandle(HANDLE handle) = 0;
    virtual HRESULT GetVideoService(HANDLE handle, const GUID& riid, void** service) = 0;
};

// H.264 accelerator buffers. A picture entry is a 7-bit surface index and a flag bit; 0xFF is
// "no picture". Bit fields are kept as plain integers so that their bit positions are explicit.
#pragma pack(push, 1)
struct DXVA_PicEntry_H264 {
    // The low 7 bits are the surface index and the high bit the flag; decoder checks mask with
    // 0x7f.
    uint8_t bPicEntry;
};

// wBitFields positions.
namespace DxvaH264Bits {
constexpr int field_pic_flag = 0;
constexpr int MbaffFrameFlag = 1;
constexpr int residual_colour_transform_flag = 2;
constexpr int sp_for_switch_flag = 3;
// Bits 4 and 5, read as (wBitFields >> 4) & 3; a value of 1 sets 0x0010.
constexpr int chroma_format_idc = 4;  // 2 bits
constexpr int RefPicFlag = 6;
constexpr int constrained_intra_pred_flag = 7;
constexpr int weighted_pred_flag = 8;
// Bits 9 and 10.
constexpr int weighted_bipred_idc = 9;  // 2 bits
constexpr int MbsConsecutiveFlag = 11;
constexpr int frame_mbs_only_flag = 12;
constexpr int transform_8x8_mode_flag = 13;
constexpr int MinLumaBipredSize8x8Flag = 14;
// The decoder reads only this bit and RefPicFlag.
constexpr int IntraPicFlag = 15;
}  // namespace DxvaH264Bits

// Packed to one byte so the fields sit at fixed offsets; the size check below confirms 1040 bytes.
struct DXVA_PicParams_H264 {
    uint16_t wFrameWidthInMbsMinus1;
    uint16_t wFrameHeightInMbsMinus1;
    DXVA_PicEntry_H264 CurrPic;
    uint8_t num_ref_frames;
    uint16_t wBitFields;
    uint8_t bit_depth_luma_minus8;
    uint8_t bit_depth_chroma_minus8;
    uint16_t Reserved16Bits;
    uint32_t StatusReportFeedbackNumber;
    // For a P picture the decoder checks entry 0 against the surface of the last reference
    // picture.
    DXVA_PicEntry_H264 RefFrameList[16];
    int32_t CurrFieldOrderCnt[2];
    int32_t FieldOrderCntList[16][2];
    int8_t pic_init_qs_minus26;
    int8_t chroma_qp_index_offset;
    int8_t second_chroma_qp_index_offset;
    uint8_t ContinuationFlag;
    int8_t pic_init_qp_minus26;
    uint8_t num_ref_idx_l0_active_minus1;
    uint8_t num_ref_idx_l1_active_minus1;
    uint8_t Reserved8BitsA;
    uint16_t FrameNumList[16];
    // The decoder tests only the low two bits, those for RefFrameList[0].
    uint32_t UsedForReferenceFlags;
    uint16_t NonExistingFrameFlags;
    uint16_t frame_num;
    uint8_t log2_max_frame_num_minus4;
    uint8_t pic_order_cnt_type;
    uint8_t log2_max_pic_order_cnt_lsb_minus4;
    uint8_t delta_pic_order_always_zero_flag;
    uint8_t direct_8x8_inference_flag;
    uint8_t entropy_coding_mode_flag;
    uint8_t pic_order_present_flag;
    uint8_t num_slice_groups_minus1;
    uint8_t slice_group_map_type;
    uint8_t deblocking_filter_control_present_flag;
    uint8_t redundant_pic_cnt_present_flag;
    uint8_t Reserved8BitsB;
    uint16_t slice_group_change_rate_minus1;
    uint8_t SliceGroupMap[810];
};
static_assert(sizeof(DXVA_PicParams_H264) == 1040);

// Six 4x4 lists (96 bytes) and two 8x8 lists (128 bytes) make 224.
struct DXVA_Qmatrix_H264 {
    uint8_t bScalingLists4x4[6][16];
    uint8_t bScalingLists8x8[2][64];
};
static_assert(sizeof(DXVA_Qmatrix_H264) == 224);

// Ten packed bytes, 4 + 4 + 2; the long entry starts with the same three fields.
struct DXVA_Slice_H264_Short {
    uint32_t BSNALunitDataLocation;
    uint32_t SliceBytesInBuffer;
    uint16_t wBadSliceChopping;
};
static_assert(sizeof(DXVA_Slice_H264_Short) == 10);

struct DXVA_Slice_H264_Long {
    uint32_t BSNALunitDataLocation;
    uint32_t SliceBytesInBuffer;
    uint16_t wBadSliceChopping;
    uint16_t first_mb_in_slice;
    uint16_t NumMbsForSlice;
    uint16_t BitOffsetToSliceData;
    uint8_t slice_type;
    uint8_t luma_log2_weight_denom;
    uint8_t chroma_log2_weight_denom;
    uint8_t num_ref_idx_l0_active_minus1;
    uint8_t num_ref_idx_l1_active_minus1;
    int8_t slice_alpha_c0_offset_div2;
    int8_t slice_beta_offset_div2;
    uint8_t Reserved8Bits;
    DXVA_PicEntry_H264 RefPicList[2][32];
    int16_t Weights[2][32][3][2];
    int8_t slice_qs_delta;
    int8_t slice_qp_delta;
    uint8_t redundant_pic_cnt;
    uint8_t direct_spatial_mv_pred_flag;
    uint8_t cabac_init_idc;
    uint8_t disable_deblocking_filter_idc;
    uint16_t slice_id;
};
// A fixed 864-byte size lets the slice count be derived by dividing DataSize by the entry size.
static_assert(sizeof(DXVA_Slice_H264_Long) == 864);
#pragma pack(pop)
