// The fuzz body of the session-description reader: any text, no crash, and a track it reports
// holds a payload type an RTP header can carry and parameter sets in Annex-B form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "streaming/SdpVideoTrack.h"

inline void FuzzSdpTrack(const uint8_t* data, size_t size) {
    Tornil::Flumetsvr::SdpVideoTrack track;
    if (!Tornil::Flumetsvr::FindH264Track(std::string(reinterpret_cast<const char*>(data), size), track)) return;
    if (track.payloadType < 0 || track.payloadType > 127) __builtin_trap();
    if (!track.parameterSets.empty() && (track.parameterSets.size() < 5 || track.parameterSets[3] != 1))
        __builtin_trap();
}
