// Where a text may be cut to fit a fixed field without splitting a UTF-8 character: devices
// send UTF-8, and a field holding half a character shows the host a broken text.
#pragma once

#include <cstddef>

// The largest length of at most `limit` bytes of the text (whose `length` bytes may be read)
// that ends on a character boundary. A cut is moved back over at most three continuation bytes,
// so bytes that are no UTF-8 at all are still kept up to the limit.
inline size_t Utf8CutLength(const char* text, size_t length, size_t limit) {
    if (length <= limit) return length;
    size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) --cut;
    // A run of continuation bytes longer than a character is no character to protect.
    return (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 ? limit : cut;
}
