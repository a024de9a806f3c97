/*
 * Skips each packet by the length in its header and stops at the first byte that is not '$'. Once
 * the last header or packet reaches the end of the bytes, the whole size is returned.
 */
#include "streaming/InterleavedPackets.h"

namespace Tornil::Flumetsvr {

size_t InterleavedRun(const uint8_t* bytes, size_t size) {
    size_t at = 0;
    while (at < size && bytes[at] == '$') {
        if (size - at < kInterleavedHeaderBytes) return size;  // an unfinished header
        const size_t length = static_cast<size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (size - at - kInterleavedHeaderBytes <= length) return size;
        at += kInterleavedHeaderBytes + length;
    }
    return at;
}

}  // namespace Tornil::Flumetsvr
