// libFuzzer target: the input is cut into RTP packets by a one-byte length before each.
#include <cstddef>
#include <cstdint>

#include "streaming/H264Depacketizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tornil::Flumetsvr::H264Depacketizer depacketizer(-1);
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++] * 8u;
        const size_t take = length < size - at ? length : size - at;
        if (depacketizer.Push(data + at, take) == Tornil::Flumetsvr::H264Depacketizer::kUnitReady) {
            const auto& unit = depacketizer.Unit();
            if (unit.size() < 5 || unit[3] != 1) __builtin_trap();
        }
        at += take;
    }
    return 0;
}
