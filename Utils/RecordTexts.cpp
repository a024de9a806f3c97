/*
 * Reads and writes two text forms of device records. A colon record is up to ten "::"-separated
 * fields, mapped by position onto ColonRecord, and FormatColonRecord always writes ten fields,
 * leaving fields 7 and 8 empty. An ampersand list is up to ten "::"-separated entries, each made
 * of "&&"-separated fields. Parsing sets flag bits for the optional fields it met, and formatting
 * adds the optional fields only for set bits, so passing the parsed flags back gives the same
 * layout. Every input is cut at its length or at its first NUL, whichever comes first.
 */
#include "RecordTexts.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quenbry/errors.h"

namespace {

constexpr int32_t kInvalidParam = QB_ERROR_INVALID_PARAM;
// Number fields go through atoi, which gives 0 for text such as "abc" and does not fail; only the
// length check rejects a field.
constexpr size_t kNumberLimit = 32;  // a number field of this many characters fails

// Empty parts are kept: "a::::b" gives "a", "", "b"; a trailing separator gives a trailing empty
// part, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, const char* separator) {
    std::vector<std::string> parts;
    const size_t width = strlen(separator);
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != std::string::npos; start = found + width)
        parts.push_back(text.substr(start, found - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool ReadNumber(const std::string& field, int32_t* target) {
    if (field.size() >= kNumberLimit) return false;
    *target = atoi(field.c_str());
    return true;
}

// Copies a field that must be shorter than `limit` characters into a zeroed target.
bool ReadText(const std::string& field, size_t limit, char* target, size_t targetSize) {
    // Every caller passes the target's size as the limit, so at least one zero byte follows the
    // copy as its terminator.
    if (field.size() >= limit) return false;
    memset(target, 0, targetSize);
    memcpy(target, field.data(), field.size());
    return true;
}

// Copies at most `keep` characters of a field, cutting a longer one.
void CutText(const std::string& field, size_t keep, char* target, size_t targetSize) {
    memset(target, 0, targetSize);
    memcpy(target, field.data(), field.size() < keep ? field.size() : keep);
}

// Stops at the first NUL within `size`, so a fixed array with no terminator is not read past its
// end.
std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

}  // namespace

int32_t ParseColonRecord(const char* text, int32_t length, ColonRecord* record) {
    if (!text || length <= 0 || !record) return -1;
    // More than ten fields is rejected before any field of the record is written.
    const std::vector<std::string> fields = Split(Bounded(text, static_cast<size_t>(length)), "::");
    if (fields.size() > 10) return -1;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        bool ok = true;
        switch (i) {
        case 0:
            // Unlike the other number fields, enable is written even when the field is too long,
            // and then the call fails.
            ok = f.size() < kNumberLimit;
            record->enable = atoi(f.c_str()) != 0 ? 1 : 0;
            break;
        case 1: ok = ReadNumber(f, &record->numberA); break;
        case 2: ok = ReadText(f, sizeof record->text16, record->text16, sizeof record->text16); break;
        case 3: ok = ReadNumber(f, &record->numberB); break;
        case 4: ok = ReadNumber(f, &record->numberC); break;
        case 5: ok = ReadText(f, sizeof record->text128, record->text128, sizeof record->text128); break;
        case 6:
            ok = ReadText(f, sizeof record->secondText128, record->secondText128, sizeof record->secondText128);
            break;
        // Field 9 is cut to 47 characters rather than rejected; fields 7 and 8 are skipped.
        case 9: CutText(f, sizeof record->text48 - 1, record->text48, sizeof record->text48); break;
        default: break;  // fields 8 and 9 carry nothing
        }
        if (!ok) return -1;
    }
    return 0;
}

int32_t FormatColonRecord(const ColonRecord* record, char* buffer, uint32_t bufferSize, uint32_t* written) {
    if (!record || !buffer || !written) return kInvalidParam;
    // The "::::" adds the empty fields 7 and 8, so the text has the ten fields ParseColonRecord
    // reads.
    const std::string text = std::string(record->enable ? "1" : "0") + "::" + std::to_string(record->numberA) +
                             "::" + Bounded(record->text16, sizeof record->text16) +
                             "::" + std::to_string(record->numberB) + "::" + std::to_string(record->numberC) +
                             "::" + Bounded(record->text128, sizeof record->text128) +
                             "::" + Bounded(record->secondText128, sizeof record->secondText128) + "::::" +
                             "::" + Bounded(record->text48, sizeof record->text48);
    // The terminator needs a byte, so a text exactly bufferSize long fails.
    if (text.size() >= bufferSize) return -1;
    memcpy(buffer, text.c_str(), text.size() + 1);
    *written = static_cast<uint32_t>(text.size());
    return 0;
}

namespace {

// Reads field `index` (0-based) of an entry; `isLast` marks the field after which no separator came.
bool ReadAmpersandField(size_t index, const std::string& f, AmpersandEntry& e, uint32_t& flags) {
    // The flags are only ever ORed into, so bits from earlier entries, or bits set by the caller,
    // remain.
    switch (index) {
    case 0: {
        int32_t id = 0;
        if (!ReadNumber(f, &id)) return false;
        e.id = static_cast<uint32_t>(id);
        return true;
    }
    case 1:
        if (f.size() >= kNumberLimit) return false;
        e.enable = atoi(f.c_str()) != 0 ? 1 : 0;
        return true;
    case 2: return ReadText(f, sizeof e.text32, e.text32, sizeof e.text32);
    case 3: return ReadText(f, sizeof e.text256, e.text256, sizeof e.text256);
    case 4: return ReadNumber(f, &e.number);
    // The local 8-bit code page is UTF-8 here, so the two converted texts are copied as they are.
    case 5: return ReadText(f, sizeof e.convertedText256, e.convertedText256, sizeof e.convertedText256);
    case 6: return ReadText(f, sizeof e.convertedText64, e.convertedText64, sizeof e.convertedText64);
    case 7: return ReadText(f, sizeof e.secondText32, e.secondText32, sizeof e.secondText32);
    case 8: return ReadText(f, sizeof e.thirdText32, e.thirdText32, sizeof e.thirdText32);
    case 9:
        if (!ReadNumber(f, &e.optionalNumber)) return false;
        flags |= kAmpersandOptionalNumber;
        return true;
    case 10:
        CutText(f, sizeof e.optionalText64 - 1, e.optionalText64, sizeof e.optionalText64);
        flags |= kAmpersandOptionalText64;
        return true;
    case 11:
        // The match is case-insensitive. A field too long leaves the value at the 0 the block was
        // zeroed to, and this field never fails.
        if (f.size() < kNumberLimit) e.modeIsDefault = strcasecmp(f.c_str(), "Default") == 0 ? 1 : 0;
        return true;
    case 12:
        // Keeps 59 of the 63 bytes.
        CutText(f, 59, e.optionalText63, sizeof e.optionalText63);
        flags |= kAmpersandModeAndText;
        return true;
    default: return true;
    }
}

}  // namespace

int32_t ParseAmpersandEntryList(const char* text, int32_t length, AmpersandEntryBlock* block, uint32_t* flags) {
    if (!text || length <= 0 || !block || !flags) return -1;
    // Zeroing leaves every field not given empty, so an entry with fewer fields has zeros in the
    // rest.
    memset(block, 0, sizeof *block);
    block->size = kAmpersandEntryBlockSize;
    const std::vector<std::string> entries = Split(Bounded(text, static_cast<size_t>(length)), "::");
    // Entries past the tenth are ignored without an error.
    for (size_t n = 0; n < entries.size() && n < kAmpersandEntryCapacity; ++n) {
        AmpersandEntry& entry = block->entries[n];
        const std::vector<std::string> fields = Split(entries[n], "&&");
        const size_t count = fields.size();
        for (size_t i = 0; i < count; ++i) {
            // The last field is read only when the entry has 9, 10 or 13 fields. Otherwise it is
            // dropped: with 11 fields, field 10 is never read and flag 0x10 stays clear. With 10
            // fields the last one is the optional number, and with 13 it is the optional
            // 63-character text.
            const bool isLast = i + 1 == count;
            if (isLast) {
                // Only a ninth, tenth or thirteenth field closes an entry; the ninth is cut.
                if (count == 9) {
                    CutText(fields[i], sizeof entry.thirdText32 - 1, entry.thirdText32, sizeof entry.thirdText32);
                    break;
                }
                if (count != 10 && count != 13) break;
            }
            if (!ReadAmpersandField(i, fields[i], entry, *flags)) return -1;
        }
        // An entry counts even when its text was empty, as between two "::" in a row.
        ++block->count;
    }
    return 0;
}

// Each entry is nine fixed fields. The optional fields follow in the parser's order: the number,
// the 64-character text, then the mode and the 63-character text.
int32_t FormatAmpersandEntryList(const AmpersandEntryBlock* block, char* buffer, uint32_t* size, uint32_t flags) {
    if (!block || !buffer || !size) return -1;
    const uint32_t capacity = *size;
    std::string text;
    const uint32_t count = block->count < kAmpersandEntryCapacity ? block->count : kAmpersandEntryCapacity;
    for (uint32_t n = 0; n < count; ++n) {
        const AmpersandEntry& e = block->entries[n];
        std::string entry = std::to_string(e.id) + "&&" + (e.enable ? "1" : "0") + "&&" +
                            Bounded(e.text32, sizeof e.text32) + "&&" + Bounded(e.text256, sizeof e.text256) +
                            "&&" + std::to_string(e.number) + "&&" +
                            Bounded(e.convertedText256, sizeof e.convertedText256) + "&&" +
                            Bounded(e.convertedText64, sizeof e.convertedText64) + "&&" +
                            Bounded(e.secondText32, sizeof e.secondText32) + "&&" +
                            Bounded(e.thirdText32, sizeof e.thirdText32);
        if (flags & kAmpersandOptionalNumber) entry += "&&" + std::to_string(e.optionalNumber);
        if (flags & kAmpersandOptionalText64) entry += "&&" + Bounded(e.optionalText64, sizeof e.optionalText64);
        if (flags & kAmpersandModeAndText)
            entry += std::string("&&") + (e.modeIsDefault ? "Default" : "Manual") + "&&" +
                     Bounded(e.optionalText63, sizeof e.optionalText63);
        if (n > 0) entry = "::" + entry;
        // When an entry does not fit, the entries written so far stay in the buffer, terminated
        // when there is room, and *size gives their length. The ">=" keeps a byte free for the
        // terminator.
        if (text.size() + entry.size() >= capacity) {
            memcpy(buffer, text.c_str(), text.size());
            if (text.size() < capacity) buffer[text.size()] = '\0';
            *size = static_cast<uint32_t>(text.size());
            return -1;
        }
        text += entry;
    }
    // Reached with no entries written, this fails only for a capacity of 0, which leaves no room
    // for the terminator.
    if (text.size() >= capacity) return -1;
    memcpy(buffer, text.c_str(), text.size() + 1);
    *size = static_cast<uint32_t>(text.size());
    return 0;
}
