/*
 * In-place helpers that split, trim, cut and parse terminated texts, mostly bounded by a
 * caller-given length. SplitAtFirst and TrimBlanks write back into the caller's buffers, and
 * CutUtf8Tail shortens a text at an unfinished UTF-8 sequence. SplitToSlots and ParseDottedPair
 * work on a length-bounded copy of their input.
 */
#include "TextSplit.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int32_t SplitAtFirst(const char* text, char* before, char* rest, const char* separator, int32_t maxLength) {
    if (!text || !*text || !before || !rest || !separator) return -1000;
    size_t length = strlen(text);
    if (maxLength > 0 && length > static_cast<size_t>(maxLength)) length = static_cast<size_t>(maxLength);
    // memmove, because rest may be text itself; the separator is then searched in this bounded
    // copy, and an empty separator counts as absent.
    memmove(rest, text, length);
    rest[length] = '\0';
    const char* found = *separator ? strstr(rest, separator) : nullptr;
    if (!found) {
        memmove(before, rest, length + 1);
        rest[0] = '\0';
        return 0;
    }
    const size_t head = static_cast<size_t>(found - rest);
    // Example: "ab=cd" with "=" gives head 2 and tail 2, so rest becomes "cd" and before "ab".
    const size_t tail = length - head - strlen(separator);
    // `before` may alias nothing we still need: copy the head out before the tail moves down.
    const std::string headText(rest, head);
    memmove(rest, found + strlen(separator), tail);
    rest[tail] = '\0';
    memcpy(before, headText.c_str(), head + 1);
    return 0;
}

int32_t TrimBlanks(char* text, int32_t maxLength) {
    if (!text || !*text) return 0;
    size_t length = strlen(text);
    if (maxLength > 0 && length > static_cast<size_t>(maxLength)) length = static_cast<size_t>(maxLength);
    size_t lead = 0;
    while (lead < length && IsBlank(text[lead])) ++lead;
    size_t end = length;
    while (end > lead && IsBlank(text[end - 1])) --end;
    // Example: "  ab  " gives lead 2, end 4 and removedTail 2, so the text becomes "ab" and 4 is
    // returned. In an all-blank text end stops at lead, so every character counts as leading.
    const size_t removedTail = length - end;
    if (lead > 0) {
        // Keep what follows the first maxLength characters attached to the trimmed part.
        const size_t total = strlen(text);
        memmove(text, text + lead, total - lead + 1);
        end -= lead;
    }
    if (removedTail > 0) memset(text + end, 0, removedTail);
    return static_cast<int32_t>(lead + removedTail);
}

int32_t CutUtf8Tail(char* text, int32_t length) {
    if (!text || length < 0) return -1;
    const size_t actual = strlen(text);
    size_t size = length == 0 ? actual : static_cast<size_t>(length);
    if (size > actual) return 0;
    if (size == 0) return 8;
    for (size_t back = 0; back < 8 && back < size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - 1 - back]);
        // ASCII and continuation bytes are skipped; the scan looks back at most 8 bytes for a lead
        // byte.
        if (byte < 0xC0) continue;
        int ones = 0;
        while (ones < 8 && (byte << ones & 0x80)) ++ones;
        const size_t needed = static_cast<size_t>(ones - 1);
        // The count of leading one bits gives the sequence length. Example: in "a\xE4\xBD" the
        // lead 0xE4 is one byte back and needs 2 continuation bytes but has 1, so the text is cut
        // to "a" and 1 is returned.
        if (back < needed) text[size - 1 - back] = '\0';
        return static_cast<int32_t>(back);
    }
    return 8;
}

int32_t SplitToSlots(const char* text, int32_t length, char* buffer, int32_t bufferSize, int32_t slotSize) {
    if (length < 0) return 0;
    if (length == 0 || !text || !buffer) return -1;
    if (slotSize <= 0 || bufferSize <= 0) return 0;
    const std::string whole(text, strnlen(text, static_cast<size_t>(length)));
    int32_t filled = 0;
    size_t start = 0;
    for (;;) {
        const size_t found = whole.find("&&", start);
        const bool last = found == std::string::npos;
        const std::string piece = whole.substr(start, last ? std::string::npos : found - start);
        // Stops before a slot that would not fit: bufferSize 100 with slotSize 32 fills at most 3
        // slots.
        if (static_cast<int64_t>(filled + 1) * slotSize > bufferSize) return filled;
        char* slot = buffer + static_cast<size_t>(filled) * static_cast<size_t>(slotSize);
        // A piece longer than the slot is truncated. The slot is not cleared first, so the bytes
        // after a shorter piece keep what the buffer held.
        memcpy(slot, piece.data(), piece.size() < static_cast<size_t>(slotSize) ? piece.size() : static_cast<size_t>(slotSize));
        if (!last) slot[slotSize - 1] = '\0';
        ++filled;
        if (last) return filled;
        start = found + 2;
    }
}

int32_t ParseDottedPair(const char* text, int32_t length, uint32_t* result) {
    if (!text || length <= 0 || !result) return -1;
    const std::string whole(text, strnlen(text, static_cast<size_t>(length)));
    const size_t dot = whole.find('.');
    if (dot == std::string::npos) {
        *result = 0;
        return 0;
    }
    const std::string major = whole.substr(0, dot);
    const size_t secondDot = whole.find('.', dot + 1);
    // The minor part ends at a second dot: "3.14.2" gives (3 << 16) | 14, that is 196,622.
    const std::string minor = whole.substr(dot + 1, secondDot == std::string::npos ? std::string::npos : secondDot - dot - 1);
    if (major.size() >= 32 || minor.size() >= 32) return -1;
    *result = static_cast<uint32_t>(atoi(major.c_str())) << 16 | (static_cast<uint32_t>(atoi(minor.c_str())) & 0xFFFF);
    return 0;
}
