// libFuzzer entry: arbitrary TNAV frames (scripts/fuzz).
#include "port/ostryplay/TnavPayloadFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTnavPayload(data, size);
    return 0;
}
