// Internal: writes the H.264 sequence and picture parameter sets that a set of submitted picture
// parameters and matrices stands for, as Annex-B NAL units with start codes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "d3d9soft.h"

namespace d3d9soft {

// The picture parameter set id a slice names (read from its first bytes), or nothing.
std::optional<uint32_t> SlicePpsId(const uint8_t* nal, size_t size);

// False when the parameters cannot stand for a stream the decoder supports.
bool WriteParameterSets(const DXVA_PicParams_H264& params, const DXVA_Qmatrix_H264& matrix, uint32_t ppsId,
                        std::vector<uint8_t>& out);

}  // namespace d3d9soft
