// Reads one H.264 access unit in Annex-B form into the records the picture submission builds its
// buffers from. Parameter sets persist from call to call; every slice of the access unit is kept.
// Every read is bounded by its NAL unit and every count by what the records hold.
#pragma once

#include <vector>

#include "H264Records.h"

namespace vidrak {

class BitReader;

class CH264Parser {
public:
    static constexpr int kMaxSlices = 16;

    CH264Parser() = default;
    virtual ~CH264Parser() = default;

    // The number of slices of the access unit (at least 1), or -1 when a unit is malformed, a
    // slice names parameter sets that were not sent, or the access unit holds no slice.
    int Parse(const uint8_t* data, size_t length);

    const NalUnit& LastNalUnit() const { return m_nal; }
    const SeqParamSet& Sps() const { return m_sps; }
    const PicParamSet& Pps() const { return m_pps; }
    const std::vector<SliceUnit>& Slices() const { return m_slices; }

private:
    bool ParseSps(const NalUnit& nal);
    bool ParsePps(const NalUnit& nal);
    bool ParseSliceHeader(const NalUnit& nal, SliceHeader& header) const;
    bool ParseWeights(BitReader& reader, SliceHeader& header, int list) const;
    bool ParseMarking(BitReader& reader, const NalUnit& nal, SliceHeader& header) const;
    static bool DecodeScalingMatrices(BitReader& reader, bool forSps, const SeqParamSet& sps, bool transform8x8,
                                      ScalingLists& lists, bool* present);

    NalUnit m_nal;
    SeqParamSet m_sps;
    PicParamSet m_pps;
    std::vector<SliceUnit> m_slices;
};

// The next NAL unit in [data, end): its header byte's position and the payload up to the next
// start code, trailing zero bytes left out. False when no start code follows.
bool FindNalUnit(const uint8_t* data, const uint8_t* end, NalUnit& nal, const uint8_t** next);
// The first three bytes 00 00 01 in [data, end), or end.
const uint8_t* FindStartCode(const uint8_t* data, const uint8_t* end);

}  // namespace vidrak
