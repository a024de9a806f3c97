// The H.264 picture submission: picture parameters, matrices, bitstream and slice control of one
// progressive I or P picture, each P picture predicted from the picture before it.
#pragma once

#include "DXVADecoder.h"

namespace vidrak {

// One instance keeps the surface cursor and reference state across pictures, so a stream's
// pictures must go through the same instance in decoding order.
class CDXVADecoderH264 final : public CDXVADecoder {
public:
    // AddSlice refuses any slice beyond this many per picture.
    static constexpr int kMaxSlices = 16;
    // This is the most BeginFrame calls allowed while the decoder reports busy.
    static constexpr int kBusyRetries = 50;

    int BeginPicture(PictureSource& source, const DecodeTarget& target) override;
    int AddSlice(PictureSource& source, const DecodeTarget& target) override;
    int EndPicture(PictureSource& source, const DecodeTarget& target) override;
    int FillBitstream(const DecodeTarget& target, DXVA2_DecodeBufferDesc* bitstream,
                      DXVA2_DecodeBufferDesc* sliceControl) override;

    const DXVA_PicParams_H264& PictureParams() const { return m_picParams; }
    const DXVA_Qmatrix_H264& Matrix() const { return m_matrix; }

private:
    void FillPictureParams(const PictureSource& source, const DecodeTarget& target);
    void FillQuantMatrix(const PicParamSet& pps);
    void FillSliceLong(DXVA_Slice_H264_Long& entry, const PictureSource& source, uint32_t location,
                       const DecodeTarget& target);
    int SubmitFrame(PictureSource& source, const DecodeTarget& target);
    int CopyToBuffer(const DecodeTarget& target, UINT type, UINT size, const void* data, UINT macroblocks,
                     DXVA2_DecodeBufferDesc* desc);
    void SetSliceBytes(uint32_t index, uint32_t location, uint32_t bytes, bool shortSlices);
    // A ConfigBitstreamRaw of 2 selects the short slice entries; any other value selects the long
    // ones.
    bool ShortSlices(const DecodeTarget& target) const { return target.config->ConfigBitstreamRaw == 2; }

    // Index of the surface the next picture decodes into, taken modulo the surface count where
    // used and wrapped to 0 by SubmitFrame.
    uint32_t m_cursor = 0;
    DXVA_PicParams_H264 m_picParams{};
    DXVA_Qmatrix_H264 m_matrix{};
    uint32_t m_sliceCount = 0;
    // For a given picture, only the array matching ShortSlices is filled.
    DXVA_Slice_H264_Short m_shortSlices[kMaxSlices]{};
    DXVA_Slice_H264_Long m_longSlices[kMaxSlices]{};
    // Start of the first slice's NAL unit in the caller's data; that data must outlive EndPicture,
    // since FillBitstream copies from it.
    const uint8_t* m_bitstreamBase = nullptr;
    uint32_t m_bitstreamSize = 0;
    uint32_t m_statusCounter = 0;
    // Cleared by an IDR; while it is false, the next picture gets no reference.
    bool m_started = false;
    int32_t m_previousFrameNum = 0;
    int32_t m_orderCount = 0;
    // Cleared by an IDR; while it is false, the next long slice entry gets empty reference lists.
    bool m_longListsReady = false;
};

}  // namespace vidrak
