// A short H.264 stream made by GStreamer's encoder, cut into its access units.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/PeerProcess.h"

namespace h264sample {

using Unit = std::vector<uint8_t>;

inline std::vector<Unit> Make(int width, int height, int frames) {
    const std::string path = "/tmp/qb_sample_" + std::to_string(::getpid()) + "_" + std::to_string(width) + ".h264";
    {
        testsupport::PeerProcess maker("rtsp/make_h264.py",
                                       {path, std::to_string(width), std::to_string(height), std::to_string(frames)});
    }
    std::ifstream in(path, std::ios::binary);
    const Unit all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::unlink(path.c_str());
    // Every unit begins with its access unit delimiter.
    const Unit delimiter{0, 0, 0, 1, 9};
    std::vector<Unit> units;
    auto at = std::search(all.begin(), all.end(), delimiter.begin(), delimiter.end());
    while (at != all.end()) {
        auto next = std::search(at + 1, all.end(), delimiter.begin(), delimiter.end());
        units.emplace_back(at, next);
        at = next;
    }
    return units;
}

}  // namespace h264sample
