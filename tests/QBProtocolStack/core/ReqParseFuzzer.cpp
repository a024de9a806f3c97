// libFuzzer entry: build with clang and -DQB_BUILD_FUZZERS=ON (see tests/QBProtocolStack).
#include "QBProtocolStack/core/ReqParseFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzRequestParsers(data, size);
    return 0;
}
