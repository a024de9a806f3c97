// H.264 streams for the decoder tests: made here with the x264 command line from a moving
// pattern, cut into access units, and decoded with libavcodec as the reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vidrak_test {

using Bytes = std::vector<uint8_t>;

struct I420 {
    int width = 0, height = 0;
    Bytes y, u, v;  // tightly packed, (width/2) x (height/2) chroma
};

// Busy: sharp edges everywhere, so that prediction has work to do. Smooth: soft waves, for
// comparisons after scaling, where a sample's neighbour must be close to it.
enum class Pattern { Busy, Smooth };

// Encodes `frames` pictures of width x height with the given extra x264 options.
Bytes EncodeStream(int width, int height, int frames, const std::string& options, Pattern pattern = Pattern::Busy);
// Cuts an Annex-B stream into access units (parameter sets and SEI go with the picture after them).
std::vector<Bytes> SplitAccessUnits(const Bytes& stream);
// libavcodec's pictures of the stream, in output order.
std::vector<I420> ReferenceDecode(const std::vector<Bytes>& units);

}  // namespace vidrak_test
