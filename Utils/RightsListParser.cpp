/*
 * Parses list texts of rights, groups and users into fixed records that the caller supplies, and
 * also reads and writes comma-separated number lists. In the long forms, the list is split at
 * "&&", each entry at ":" and each rights field at ","; one group template and one user template
 * do this work, and each has a pair of wrappers that differ only in the record type, the log
 * wording and how wide the user name is converted. Short-form entries are split by a plain find
 * loop, and ParseShortList sends each piece to the right, group or user entry parser, which fills
 * the next record in the caller's array. Names and memos are converted from UTF-8 through
 * ConvertInto, while passwords are copied as raw bytes.
 */
#include "RightsListParser.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SdkLog.h"
#include "StringTokenizer.h"
#include "TextConvert.h"
#include "quenbry/errors.h"

namespace {

// Only the ParseRightItemEx path returns these codes; every other parser here returns -1.
constexpr int32_t kInvalidParam = QB_ERROR_INVALID_PARAM;
constexpr int32_t kInvalidAnswer = QB_ERROR_INVALID_ANSWER;
constexpr uint32_t kLogParse = 0x90000000;
constexpr uint32_t kLogParam = 0x90000001;
// Only the older user-list form logs its field errors under this code; the 320 form logs them
// under kLogParse.
constexpr uint32_t kLogUserField = 0x90004004;
// The memo limit is measured in UTF-8 bytes before conversion. A 32-byte memo passes, but the
// 32-byte memo arrays keep at most 31 converted bytes.
constexpr uint32_t kMemoLimit = 32;
// The long parsers drop entries past these caps without reporting an error. ParseShortList fails
// instead.
constexpr uint32_t kMaxGroups = 20;
constexpr uint32_t kMaxUsers = 200;
// Each short-form piece is cut to this many bytes before its entry parser sees it.
constexpr size_t kShortPieceLimit = 1024;

// A tokenizer whose out-of-range text is longer than any field limit, so a missing text field
// fails its length check and a missing number reads as 0.
class FieldTokenizer : public CStringTokenizer {
public:
    explicit FieldTokenizer(const char* delimiter) { SetDelimiter(delimiter); }
};

// Copies at most `keep` bytes of UTF-8 converted to the local code page, terminated.
void ConvertInto(const std::string& utf8, char* target, size_t targetSize, size_t keep) {
    // The work buffer is zero-filled and one byte longer than keep, so the strnlen below stops
    // within keep bytes.
    std::vector<char> work(keep + 1, '\0');
    Utf8StringToAnsiBuffer(utf8, work.data(), static_cast<int32_t>(work.size()));
    // The whole target is cleared first. When keep is less than targetSize, the byte after the
    // copied text stays 0 and ends the string.
    memset(target, 0, targetSize);
    memcpy(target, work.data(), strnlen(work.data(), keep));
}

// atoi gives 0 for text with no leading digits and stops at the first non-digit ("12x" gives 12).
// A negative value wraps to a large unsigned value ("-1" gives 4294967295).
uint32_t ToNumber(const std::string& text) { return static_cast<uint32_t>(atoi(text.c_str())); }

// Reads the "," separated right ids; false for an empty field.
bool ReadRights(const std::string& field, uint32_t maxCount, uint32_t capacity, uint32_t* count, uint32_t* rights) {
    FieldTokenizer ids(",");
    if (!ids.SetString(field)) return false;
    uint32_t n = ids.GetCount();
    if (n > maxCount) n = maxCount;
    if (n > capacity) n = capacity;
    for (uint32_t i = 0; i < n; ++i) rights[i] = static_cast<uint32_t>(ids.GetTokenInt(static_cast<int32_t>(i)));
    *count = n;
    return true;
}

// Here length is only tested against zero; the tokenizer takes the text itself. *count is written
// before any entry is parsed, so after a failure at entry i it still holds the full capped count,
// and entries from i onward may be partly filled.
template <class Group>
int32_t ParseGroupList(const char* text, uint32_t length, Group* entries, uint32_t* count, uint32_t maxNameLength,
                       uint32_t maxRightCount, bool is320) {
    // A zero length counts as success and writes nothing, not even *count.
    if (length == 0) {
        SDK_LOG(kLogError, kLogParam, "bufLen 0 invalid");
        return 0;
    }
    if (!text || !entries) {
        SDK_LOG(kLogError, kLogParam, "gpIterm or buf is null");
        return -1;
    }
    FieldTokenizer list("&&");
    if (!list.SetString(text)) {
        SDK_LOG(kLogError, kLogParse, "parse buf failed");
        return -1;
    }
    uint32_t n = list.GetCount();
    if (n > kMaxGroups) n = kMaxGroups;
    if (count) *count = n;
    // The capacity comes from the record type: 1024 for GroupEntryLong and 320 for
    // GroupEntryLong320.
    constexpr uint32_t capacity = sizeof(Group::rights) / sizeof(Group::rights[0]);
    for (uint32_t i = 0; i < n; ++i) {
        Group& g = entries[i];
        FieldTokenizer fields(":");
        if (!fields.SetString(list.GetToken(static_cast<int32_t>(i)))) {
            SDK_LOG(kLogError, kLogParse, "parse string(%u) failed", i);
            return -1;
        }
        g.id = static_cast<uint32_t>(fields.GetTokenInt(0));
        const std::string name = fields.GetToken(1);
        // This limit applies to the raw UTF-8 bytes. The name is then converted and kept to at
        // most 127 bytes.
        if (name.size() > maxNameLength) {
            if (is320)
                SDK_LOG(kLogError, kLogParse, "parse name failed, nstrLen = %zu nMaxLength = %u", name.size(), maxNameLength);
            else
                SDK_LOG(kLogError, kLogParse, "parse name failed, string length is %zu, nMaxPWLen is %u", name.size(),
                        maxNameLength);
            return -1;
        }
        ConvertInto(name, g.name, sizeof g.name, sizeof g.name - 1);
        // For groups, an empty rights field fails the whole list; the user parser treats it as
        // optional.
        if (!ReadRights(fields.GetToken(2), maxRightCount, capacity, &g.rightCount, g.rights)) {
            SDK_LOG(kLogError, kLogParse, "parse string(2) failed");
            return -1;
        }
        const std::string memo = fields.GetToken(3);
        if (memo.size() > kMemoLimit) {
            SDK_LOG(kLogError, kLogParse, "parse memo failed, string length is %zu, memo length is %u", memo.size(),
                    kMemoLimit);
            return -1;
        }
        ConvertInto(memo, g.memo, sizeof g.memo, sizeof g.memo - 1);
        // The size field is set only after every field of the entry has parsed, so an entry that
        // failed keeps the size the caller passed in.
        g.size = sizeof(Group);
    }
    return 0;
}

// This follows the same flow as the group parser, with the fields id, name, password, group id,
// rights, memo and an optional reusable flag. The same rule applies: *count is written before the
// entries are parsed.
template <class User>
int32_t ParseUserList(const char* text, uint32_t length, User* entries, uint32_t* count, uint32_t* special,
                      uint32_t maxNameLength, uint32_t maxPasswordLength, uint32_t maxRightCount, bool is320) {
    if (length == 0) {
        SDK_LOG(kLogError, kLogParam, "bufLen 0");
        return 0;
    }
    if (!text || !entries || !count || !special) {
        SDK_LOG(kLogError, kLogParam, "buf or urItem or dwListLength or special is null!");
        return -1;
    }
    FieldTokenizer list("&&");
    if (!list.SetString(text)) {
        SDK_LOG(kLogError, kLogParse, "parse buf failed ");
        return -1;
    }
    uint32_t n = list.GetCount();
    if (n > kMaxUsers) n = kMaxUsers;
    *count = n;
    // Only the name, password and memo checks log under this code; tokenizer failures always use
    // kLogParse.
    const uint32_t code = is320 ? kLogParse : kLogUserField;
    constexpr uint32_t capacity = sizeof(User::rights) / sizeof(User::rights[0]);
    for (uint32_t i = 0; i < n; ++i) {
        User& u = entries[i];
        FieldTokenizer fields(":");
        if (!fields.SetString(list.GetToken(static_cast<int32_t>(i)))) {
            SDK_LOG(kLogError, kLogParse, "parse string(%u) failed", i);
            return -1;
        }
        u.id = static_cast<uint32_t>(fields.GetTokenInt(0));
        const std::string name = fields.GetToken(1);
        if (name.size() > maxNameLength) {
            if (is320)
                SDK_LOG(kLogError, code, "parse name failed, string length is %zu, nMaxLength is %u", name.size(), maxNameLength);
            else
                SDK_LOG(kLogError, code, "parse string(1) failed, string length is %zu, nMaxPWLen is %u", name.size(),
                        maxPasswordLength);
            return -1;
        }
        // The older form passes names and memos through a 32-byte work area.
        ConvertInto(name, u.name, sizeof u.name, is320 ? sizeof u.name - 1 : 31);
        const std::string password = fields.GetToken(2);
        // A password must fit its array with room for a terminator, so at most 127 bytes are
        // allowed even when maxPasswordLength is larger.
        if (password.size() > maxPasswordLength || password.size() >= sizeof u.password) {
            if (is320)
                SDK_LOG(kLogError, code, "parse password failed, string length is %zu, nMaxPWLen is %u", password.size(),
                        maxPasswordLength);
            else
                SDK_LOG(kLogError, code, "parse string(2) failed, string length is %zu, nMaxPWLen is %u", password.size(),
                        maxPasswordLength);
            return -1;
        }
        // Clearing first leaves zeros after a shorter password. The bytes are copied without
        // code-page conversion.
        memset(u.password, 0, sizeof u.password);
        memcpy(u.password, password.data(), password.size());
        u.groupId = static_cast<uint32_t>(fields.GetTokenInt(3));
        const std::string rights = fields.GetToken(4);
        u.rightCount = 0;
        // An empty rights field leaves rightCount at 0 instead of failing. The result of
        // ReadRights is not checked.
        if (!rights.empty()) ReadRights(rights, maxRightCount, capacity, &u.rightCount, u.rights);
        const std::string memo = fields.GetToken(5);
        if (memo.size() > kMemoLimit) {
            if (is320)
                SDK_LOG(kLogError, code, "parse memo failed, string length is %zu, momo length is 32", memo.size());
            else
                SDK_LOG(kLogError, code, "parse string(5) failed, string length is %zu, momo length is 32", memo.size());
            return -1;
        }
        ConvertInto(memo, u.memo, sizeof u.memo, sizeof u.memo - 1);
        // The reusable flag exists only when a seventh field is present. *special is only ever set
        // to 1 here and never cleared, so it reports whether any entry carried the flag, provided
        // the caller passes it as 0.
        const bool hasFlag = fields.GetCount() >= 7;
        u.reusable = hasFlag ? static_cast<uint32_t>(fields.GetTokenInt(6)) : 0;
        if (hasFlag) *special = 1;
        u.size = sizeof(User);
    }
    return 0;
}

// Splits a short-form entry at ":" without trimming.
std::vector<std::string> ShortFields(const char* text, int32_t length) {
    std::vector<std::string> fields;
    // The text is read up to length bytes or to the first NUL, whichever comes first.
    const std::string whole(text, strnlen(text, static_cast<size_t>(length)));
    size_t start = 0;
    for (size_t found; (found = whole.find(':', start)) != std::string::npos; start = found + 1)
        fields.push_back(whole.substr(start, found - start));
    // The piece after the last ":" is always added, so "a:b:" gives three fields with an empty
    // last one, and an empty text gives one empty field.
    fields.push_back(whole.substr(start));
    return fields;
}

}  // namespace

// Unlike the long lists, the cap here is the caller's maxCount, and errors return the QB codes.
// The name is copied raw, while the memo is converted.
int32_t ParseRightItemEx(const char* text, uint32_t length, RightEntryEx* entries, uint32_t* count, void*,
                         uint32_t maxCount) {
    if (length == 0) return 0;
    if (!text || !entries || !count) {
        SDK_LOG(kLogError, kLogParam,
                "ParseRightItemEx: invaild parameter, input buf = %p, rItem = %p, dwListLength = %p",
                static_cast<const void*>(text), static_cast<void*>(entries), static_cast<void*>(count));
        return kInvalidParam;
    }
    FieldTokenizer list("&&");
    if (!list.SetString(text)) {
        SDK_LOG(kLogError, kLogParse, "ParseRightItemEx: parse data error!");
        return kInvalidAnswer;
    }
    uint32_t n = list.GetCount();
    if (n > maxCount) n = maxCount;
    *count = n;
    for (uint32_t i = 0; i < n; ++i) {
        RightEntryEx& r = entries[i];
        FieldTokenizer fields(":");
        if (!fields.SetString(list.GetToken(static_cast<int32_t>(i)))) {
            SDK_LOG(kLogError, kLogParse, "ParseRightItemEx: parse %uth element failed!", i);
            return kInvalidAnswer;
        }
        r.id = static_cast<uint32_t>(fields.GetTokenInt(0));
        const std::string name = fields.GetToken(1);
        // A name of up to 32 bytes passes this check, but the next lines force the last byte to
        // NUL, so a 32-byte name keeps 31 bytes.
        if (name.size() > sizeof r.name) {
            SDK_LOG(kLogError, kLogParse, "ParseRightItemEx: name's length is max then %d!", 32);
            return kInvalidAnswer;
        }
        memset(r.name, 0, sizeof r.name);
        memcpy(r.name, name.data(), name.size());
        r.name[sizeof r.name - 1] = '\0';
        const std::string memo = fields.GetToken(2);
        if (memo.size() > sizeof r.memo) {
            SDK_LOG(kLogError, kLogParse, "ParseRightItemEx: MEMO's length is max then %d!", 32);
            return kInvalidAnswer;
        }
        ConvertInto(memo, r.memo, sizeof r.memo, sizeof r.memo - 1);
        r.size = sizeof(RightEntryEx);
    }
    return 0;
}

// Reads one "id:name:memo" entry. There must be exactly three fields; the two checks below differ
// only in their log text.
int32_t ParseRightItem(const char* text, uint32_t length, RightEntry* entry) {
    if (length == 0) return 0;
    if (!text || !entry) {
        SDK_LOG(kLogError, kLogParam, "ParseRightItem: invaild parameter, input buf = %p, rItem = %p",
                static_cast<const void*>(text), static_cast<void*>(entry));
        return kInvalidParam;
    }
    const std::vector<std::string> fields = ShortFields(text, static_cast<int32_t>(length));
    if (fields.size() > 3) {
        SDK_LOG(kLogError, kLogParse, "ParseRightItem: unkonw item index %d", 3);
        return kInvalidAnswer;
    }
    if (fields.size() < 3) {
        SDK_LOG(kLogError, kLogParse, "ParseRightItem: parse data error!");
        return kInvalidAnswer;
    }
    // An id text of up to 31 characters is accepted and then read with atoi.
    if (fields[0].size() > 31) {
        SDK_LOG(kLogError, kLogParse, "ParseRightItem: return id length is max than %d", 32);
        return kInvalidAnswer;
    }
    entry->id = ToNumber(fields[0]);
    if (fields[1].size() > sizeof entry->name) {
        SDK_LOG(kLogError, kLogParse, "ParseRightItem: name's length is max then %d!", 32);
        return kInvalidAnswer;
    }
    // The name and memo are copied raw with no terminator added, so a 32-byte field fills its
    // array completely. Bytes after a shorter field stay as the caller passed them.
    memcpy(entry->name, fields[1].data(), fields[1].size());
    if (fields[2].size() > sizeof entry->memo) {
        SDK_LOG(kLogError, kLogParse, "ParseRightItem: memo's length is max then %d!", 32);
        return kInvalidAnswer;
    }
    memcpy(entry->memo, fields[2].data(), fields[2].size());
    return 0;
}

// The non-320 form, whose records hold 1024 rights.
int32_t ParseGroupListLong(const char* text, uint32_t length, GroupEntryLong* entries, uint32_t* count,
                           uint32_t maxNameLength, uint32_t maxRightCount) {
    return ParseGroupList(text, length, entries, count, maxNameLength, maxRightCount, false);
}

// The 320 form, whose records hold 320 rights.
int32_t ParseGroupListLong320(const char* text, uint32_t length, GroupEntryLong320* entries, uint32_t* count,
                              uint32_t maxNameLength, uint32_t maxRightCount) {
    return ParseGroupList(text, length, entries, count, maxNameLength, maxRightCount, true);
}

// The non-320 user form: names are converted into a 31-byte limit.
int32_t ParseUserListLong(const char* text, uint32_t length, UserEntryLong* entries, uint32_t* count,
                          uint32_t* special, uint32_t maxNameLength, uint32_t maxPasswordLength,
                          uint32_t maxRightCount) {
    return ParseUserList(text, length, entries, count, special, maxNameLength, maxPasswordLength, maxRightCount, false);
}

// The 320 user form: names keep up to 127 converted bytes.
int32_t ParseUserListLong320(const char* text, uint32_t length, UserEntryLong320* entries, uint32_t* count,
                             uint32_t* special, uint32_t maxNameLength, uint32_t maxPasswordLength,
                             uint32_t maxRightCount) {
    return ParseUserList(text, length, entries, count, special, maxNameLength, maxPasswordLength, maxRightCount, true);
}

// For example, "3,17,250" gives 3 numbers and a count of 3. An empty piece such as the middle of
// "1,,2" reads as 0. A zero length returns 0 and leaves *count unchanged.
int32_t ParseIntList(const char* text, int32_t length, uint32_t* numbers, uint32_t* count) {
    if (length == 0) return 0;
    if (!text || length < 0 || !numbers) return -1;
    const std::string whole(text, strnlen(text, static_cast<size_t>(length)));
    uint32_t n = 0;
    size_t start = 0;
    for (;;) {
        const size_t found = whole.find(',', start);
        const std::string number = whole.substr(start, found == std::string::npos ? std::string::npos : found - start);
        // Each piece is checked before it is stored. A 101st number or an 8-character piece
        // returns -1 after the earlier numbers have been written, and *count is not set.
        if (number.size() > 7 || n >= 100) return -1;
        numbers[n++] = ToNumber(number);
        if (found == std::string::npos) break;
        start = found + 1;
    }
    if (count) *count = n;
    return 0;
}

// For example, {5, 12} writes "5,12" and sets *written to 4. On any failure, *written stays 0 and
// buffer is not touched.
int32_t FormatIntList(char* buffer, const uint32_t* numbers, int32_t count, uint32_t* written, uint32_t maxLength) {
    if (!written) return -1;
    *written = 0;
    if (count <= 0) return 0;
    if (!buffer || !numbers) return -1;
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(numbers[i]);
        // This check leaves out the separator, but each comma is followed by a number whose check
        // counts it. With maxLength 3 and {5, 12}, the text "5," plus "12" needs 4 bytes, so the
        // call returns -1.
        if (text.size() + number.size() > maxLength) return -1;
        text += number;
        if (i + 1 < count) text += ',';
    }
    if (text.size() > maxLength) return -1;
    memcpy(buffer, text.data(), text.size());
    *written = static_cast<uint32_t>(text.size());
    return 0;
}

// Reads exactly four fields, "id:name:rights:memo". The 8-byte name and the 32-byte memo are
// converted with no byte held back for a terminator. An empty rights field reaches ParseIntList
// with length 0, which leaves rightCount as the caller passed it.
int32_t ParseGroupEntryShort(const char* text, int32_t length, GroupEntryShort* entry) {
    if (length == 0) return 0;
    if (!text || length < 0 || !entry) return -1;
    const std::vector<std::string> f = ShortFields(text, length);
    if (f.size() != 4 || f[0].size() > 32 || f[1].size() > sizeof entry->name || f[3].size() > kMemoLimit) return -1;
    entry->id = ToNumber(f[0]);
    ConvertInto(f[1], entry->name, sizeof entry->name, sizeof entry->name);
    if (ParseIntList(f[2].c_str(), static_cast<int32_t>(f[2].size()), entry->rights, &entry->rightCount) != 0)
        return -1;
    ConvertInto(f[3], entry->memo, sizeof entry->memo, sizeof entry->memo);
    return 0;
}

// Reads six or seven fields. The password is copied raw, with up to 8 bytes. Unlike the long form,
// this parser sets *special on every call, to 1 or 0, so in a list the last user entry decides its
// value.
int32_t ParseUserEntryShort(const char* text, int32_t length, UserEntryShort* entry, uint32_t* special) {
    if (length == 0) return 0;
    if (!text || length < 0 || !entry || !special) return -1;
    const std::vector<std::string> f = ShortFields(text, length);
    if (f.size() < 6 || f.size() > 7) return -1;
    if (f[0].size() > 32 || f[1].size() > sizeof entry->name || f[2].size() > sizeof entry->password ||
        f[3].size() > 32 || f[4].size() > 800 || f[5].size() > kMemoLimit || (f.size() == 7 && f[6].size() > 1))
        return -1;
    entry->id = ToNumber(f[0]);
    ConvertInto(f[1], entry->name, sizeof entry->name, sizeof entry->name);
    memcpy(entry->password, f[2].data(), f[2].size());
    entry->groupId = ToNumber(f[3]);
    if (ParseIntList(f[4].c_str(), static_cast<int32_t>(f[4].size()), entry->rights, &entry->rightCount) != 0)
        return -1;
    ConvertInto(f[5], entry->memo, sizeof entry->memo, sizeof entry->memo - 1);
    if (f.size() == 7) {
        // Only the text "0" gives 0. Any other flag of at most one character, including an empty
        // seventh field, gives 1.
        entry->reusable = f[6] == "0" ? 0 : 1;
        *special = 1;
    } else {
        entry->reusable = 0;
        *special = 0;
    }
    return 0;
}

// The length must be positive here, while the entry parsers treat zero as success. The kind
// selects both the entry cap (100, 20 or 200) and the record type that entries points at.
int32_t ParseShortList(int32_t kind, const char* text, int32_t length, void* entries, uint32_t* count,
                       uint32_t* special) {
    if (!text || !entries || length <= 0) return -1;
    uint32_t limit;
    switch (kind) {
    case kShortListRights: limit = 100; break;
    case kShortListGroups: limit = kMaxGroups; break;
    case kShortListUsers: limit = kMaxUsers; break;
    default: return -1;
    }
    auto parseOne = [&](const std::string& piece, uint32_t index) -> int32_t {
        const std::string bounded = piece.substr(0, kShortPieceLimit);
        const auto size = static_cast<int32_t>(bounded.size());
        switch (kind) {
        case kShortListRights:
            return ParseRightItem(bounded.c_str(), static_cast<uint32_t>(size), static_cast<RightEntry*>(entries) + index);
        case kShortListGroups:
            return ParseGroupEntryShort(bounded.c_str(), size, static_cast<GroupEntryShort*>(entries) + index);
        default:
            return ParseUserEntryShort(bounded.c_str(), size, static_cast<UserEntryShort*>(entries) + index, special);
        }
    };
    const std::string whole(text, strnlen(text, static_cast<size_t>(length)));
    uint32_t index = 0;
    size_t start = 0;
    for (size_t found; (found = whole.find("&&", start)) != std::string::npos; start = found + 2) {
        // This test runs before each piece that ends in "&&", so with a limit of 20 the loop
        // parses at most 19 pieces and the last piece becomes the 20th. A 20th separator returns
        // -1.
        if (index >= limit - 1) return -1;
        if (parseOne(whole.substr(start, found - start), index) != 0) return -1;
        ++index;
    }
    const int32_t result = parseOne(whole.substr(start), index);
    // The count is set to index + 1 even when the last piece fails to parse; the return value
    // carries that piece's result.
    if (count) *count = index + 1;
    return result;
}
