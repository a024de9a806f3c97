// What the media paths need of a session description: its H.264 video track.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tornil::Flumetsvr {

struct SdpVideoTrack {
    int32_t payloadType = -1;
    std::string control;                  // the track's control attribute, may be relative
    std::vector<uint8_t> parameterSets;   // sprop-parameter-sets as Annex-B
};

// False when the description cannot be read or has no H.264 video track.
bool FindH264Track(const std::string& sdp, SdpVideoTrack& track);

}  // namespace Tornil::Flumetsvr
