// Small text searches and comparisons over terminated byte strings.
#pragma once

#include <cstdint>

// The last occurrence of the pattern (case-sensitive), searching on after the end of each
// match so that occurrences do not overlap; null when either is null or empty or it is absent.
const char* FindLastSubstring(const char* text, const char* pattern);
// Copies the text between the first begin marker and the first end marker after it into the
// zeroed target and returns the position just after the begin marker. Null when an argument is
// null, a marker is missing, or the enclosed text has targetSize characters or more.
const char* ExtractBetweenMarkers(const char* text, const char* beginMarker, const char* endMarker, char* target,
                                  int32_t targetSize);
// False when either is null or empty or the text is shorter than the prefix; compared
// case-sensitively when caseSensitive is set, ignoring ASCII case otherwise.
bool StartsWith(const char* text, const char* prefix, uint8_t caseSensitive);
// Compares the first n characters of both ignoring ASCII case: 0 when equal, otherwise -1 or 1.
// -1 for a null text.
int32_t CompareFirstChars(const char* text, const char* word, int32_t n);
// The first offset from 0 to 1023 at which the 12 bytes "Ostrynet.dll" stand in the block;
// -1 when there is none. The block must hold at least 1,035 bytes.
int32_t FindLibraryNameOffset(const uint8_t* block);
