// Small in-place text operations under the tokenizer and the record parsers.
#pragma once

#include <cstdint>

// Splits at the first `separator`: the part before it goes to `before`, the text after it to
// the start of `rest` (which may be `text` itself). Without the separator the whole text goes
// to `before` and `rest` is emptied. At most maxLength characters are taken (0: no limit).
// 0, or -1000 for a null or empty text or a null buffer.
int32_t SplitAtFirst(const char* text, char* before, char* rest, const char* separator, int32_t maxLength);
// Removes blanks, tabs, CR and LF at both ends of the first maxLength characters (0: all), in
// place. Returns how many characters were removed.
int32_t TrimBlanks(char* text, int32_t maxLength);
// Cuts a UTF-8 sequence left unfinished at the end of the text. Returns the distance of the last
// lead byte from the end (0-7), 8 when none was found, 0 when `length` exceeds the text, -1 for a
// null text or a negative length.
int32_t CutUtf8Tail(char* text, int32_t length);
// Copies the "&&"-separated pieces of the text into slots of slotSize bytes; the number filled,
// -1 for a zero length or null text or buffer, 0 for a negative length.
int32_t SplitToSlots(const char* text, int32_t length, char* buffer, int32_t bufferSize, int32_t slotSize);
// "major.minor" to (major << 16) | minor; 0, or -1 for a part of 32 characters or more.
int32_t ParseDottedPair(const char* text, int32_t length, uint32_t* result);
