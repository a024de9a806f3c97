// libFuzzer entry: arbitrary received bytes into the packet cutter and router.
#include <cstddef>
#include <cstdint>

#include "Quenbry/Net/PacketStreamFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunPacketStream(data, size);
    return 0;
}
