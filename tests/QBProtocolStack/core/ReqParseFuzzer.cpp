// libFuzzer entry: answers into every request parser (scripts/fuzz).
#include "QBProtocolStack/core/ReqParseFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzRequestParsers(data, size);
    return 0;
}
