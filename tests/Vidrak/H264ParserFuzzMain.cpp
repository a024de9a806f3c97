// libFuzzer entry: arbitrary bytes as one access unit, twice through one parser so that the
// second parse runs on whatever parameter sets the first left.
#include <cstddef>
#include <cstdint>

#include "H264Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vidrak::CH264Parser parser;
    parser.Parse(data, size);
    parser.Parse(data, size);
    return 0;
}
