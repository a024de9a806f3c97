// libFuzzer entry: arbitrary session descriptions (scripts/fuzz).
#include "port/streaming/SdpTrackFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSdpTrack(data, size);
    return 0;
}
