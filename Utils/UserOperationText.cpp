/*
 * Builds the colon-separated text of a group or user request (add, delete, modify, change
 * password) into a caller's buffer. The long builder first brings each record into the long
 * layout, through ConvertToLongEntry for the mid layouts or CopyGroupEntryLong for a long group.
 * It then checks every name, password and memo against its limits, before and after conversion to
 * UTF-8, and appends the pieces with TextBuilder. The short builder works on the short layouts
 * directly. On any failure -1 is returned, the buffer may hold a partial text and *written is left
 * unchanged.
 */
#include "UserOperationText.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "RightsListParser.h"
#include "SdkLog.h"
#include "TextConvert.h"

namespace {

constexpr uint32_t kLogParse = 0x90000000;
constexpr uint32_t kLogParam = 0x90000001;
// A memo may hold at most 32 bytes, both as read and after conversion to UTF-8.
constexpr size_t kMemoLimit = 32;

template <size_t N>
std::string Field(const char (&text)[N], size_t limit = N) {
    return std::string(text, strnlen(text, limit < N ? limit : N));
}

// Appends pieces to the caller's buffer, never past its size.
class TextBuilder {
public:
    TextBuilder(char* buffer, uint32_t size) : buffer_(buffer), size_(size) {}
    // No terminator is written. A piece that would run past the end is refused whole and nothing
    // of it is written; an exact fill is accepted.
    bool Add(const std::string& piece) {
        if (length_ + piece.size() > size_) return false;
        memcpy(buffer_ + length_, piece.data(), piece.size());
        length_ += piece.size();
        return true;
    }
    bool Add(uint32_t number) { return Add(std::to_string(number)); }
    // The rights joined by ",", within what is left of the buffer.
    int32_t AddRights(const uint32_t* rights, uint32_t count, uint32_t capacity) {
        uint32_t written = 0;
        // The count is capped at the given capacity and FormatIntList gets only the space left;
        // the length advances only on a 0 result.
        const int32_t result = FormatIntList(buffer_ + length_, rights, static_cast<int32_t>(count < capacity ? count : capacity),
                                             &written, static_cast<uint32_t>(size_ - length_));
        if (result == 0) length_ += written;
        return result;
    }
    size_t Length() const { return length_; }

private:
    char* buffer_;
    size_t size_;
    size_t length_ = 0;
};

// A name measured within the maximum, converted to UTF-8, and still within the maximum.
bool NameFits(const std::string& name, uint32_t maxLength, std::string* utf8, size_t* before) {
    *before = name.size();
    // before holds the unconverted size even when a check fails, for the callers' log messages.
    // Conversion can grow the text, as an invalid byte becomes three bytes, so the converted size
    // is checked again.
    if (name.size() > maxLength) return false;
    *utf8 = AnsiToUtf8String(name);
    return utf8->size() <= maxLength;
}

bool MemoFits(const std::string& memo, std::string* utf8) {
    if (memo.size() > kMemoLimit) return false;
    *utf8 = AnsiToUtf8String(memo);
    return utf8->size() <= kMemoLimit;
}

GroupEntryLong LongGroup(const void* record, int32_t kind) {
    GroupEntryLong group{};
    // kind 1 is the mid-large layout, and any kind other than 1 and 2 is the mid layout; both go
    // through ConvertToLongEntry.
    if (kind == 1) {
        ConvertToLongEntry(kGroupMidLargeToLong, &group, record);
    } else if (kind == 2) {
        // The size has to be set first: CopyGroupEntryLong copies nothing into a target whose size
        // is 0, and the zeroed group would stay empty.
        group.size = sizeof(GroupEntryLong);
        CopyGroupEntryLong(static_cast<const GroupEntryLong*>(record), &group);
    } else {
        ConvertToLongEntry(kGroupMidToLong, &group, record);
    }
    return group;
}

UserEntryLong LongUser(const void* record, int32_t kind) {
    UserEntryLong user{};
    // Only kind 0 is converted; every other kind is read as a full long user record.
    if (kind == 0)
        ConvertToLongEntry(kUserMidToLong, &user, record);
    else
        memcpy(&user, record, sizeof user);
    return user;
}

// Right counts above this are cut to it in the long builder; the short builder caps them at 100.
constexpr uint32_t kLongRightCapacity = 1024;

}  // namespace

int32_t BuildUserOperationText(int32_t operation, const void* record, const void* secondRecord, char* buffer,
                               uint32_t* written, uint32_t bufferSize, uint32_t maxNameLength,
                               uint32_t maxPasswordLength, int32_t withFlag, int32_t recordKind) {
    if (!record || !buffer || !written || bufferSize == 0) {
        SDK_LOG(kLogError, kLogParam, "opParam or buf is null or buflen is 0");
        return -1;
    }
    // Valid operations lie between kAddGroup and kChangePassword. Modify and change-password also
    // need the second record, which the cases below read as the old entry.
    if (operation < kAddGroup || operation > kChangePassword) {
        SDK_LOG(kLogError, kLogParam, "invalid type, ant return -1");
        return -1;
    }
    const bool needsSecond = operation == kModifyGroup || operation == kModifyUser || operation == kChangePassword;
    if (needsSecond && !secondRecord) {
        SDK_LOG(kLogError, kLogParam, operation == kModifyGroup ? "subParam NULL" : "subParam error, subParam is null");
        return -1;
    }
    TextBuilder text(buffer, bufferSize);
    std::string utf8, memo;
    size_t length = 0;
    // Passwords are read through at most min(maxPasswordLength, 128) + 1 bytes of the 128-byte
    // array. With maxPasswordLength 16 a 20-byte password reads as 17 bytes and is rejected; at
    // 128 or more no password is rejected for length.
    const uint32_t pwLimit = maxPasswordLength < 128 ? maxPasswordLength : 128;
    auto password = [&](const char (&pw)[128]) { return Field(pw, pwLimit + 1); };

    switch (operation) {
    case kAddGroup: {
        const GroupEntryLong g = LongGroup(record, recordKind);
        const std::string name = Field(g.name, maxNameLength + 1);
        // This raw check logs the unconverted size, and NameFits then checks the UTF-8 size too.
        // The text is "id:name:rights:memo".
        if (name.size() > maxNameLength) {
            SDK_LOG(kLogError, kLogParse, "group name too long, sublen = %zu nMaxLength = %u", name.size(), maxNameLength);
            return -1;
        }
        if (!NameFits(name, maxNameLength, &utf8, &length)) {
            SDK_LOG(kLogError, kLogParse, "group name too long, subLen = %zu nMaxLength = %u", utf8.size(), maxNameLength);
            return -1;
        }
        if (!text.Add(g.id) || !text.Add(":" + utf8 + ":")) return -1;
        if (const int32_t r = text.AddRights(g.rights, g.rightCount, kLongRightCapacity); r != 0) {
            SDK_LOG(kLogError, kLogParse, "parse group right list error, return %d and pos + sublen = %zu maxlen = %u", r,
                    text.Length(), bufferSize);
            return -1;
        }
        if (!MemoFits(Field(g.memo), &memo)) {
            SDK_LOG(kLogError, kLogParse, "group memo too long, subLen = %zu max memo length = %zu", memo.size(), kMemoLimit);
            return -1;
        }
        if (!text.Add(":" + memo)) return -1;
        break;
    }
    case kDeleteGroup: {
        const GroupEntryLong g = LongGroup(record, recordKind);
        // Only the converted name is sent, while the log shows the unconverted length.
        if (!NameFits(Field(g.name, maxNameLength + 1), maxNameLength, &utf8, &length)) {
            SDK_LOG(kLogError, kLogParse, "user group name length too long, subLen = %zu nMaxLength = %u", length,
                    maxNameLength);
            return -1;
        }
        if (!text.Add(utf8)) return -1;
        break;
    }
    case kModifyGroup: {
        const GroupEntryLong now = LongGroup(record, recordKind);
        const GroupEntryLong old = LongGroup(secondRecord, recordKind);
        std::string oldName;
        if (!NameFits(Field(old.name, maxNameLength + 1), maxNameLength, &oldName, &length)) {
            SDK_LOG(kLogError, kLogParse, "old group name length too long, subLen = %zu nMaxLength = %u", length,
                    maxNameLength);
            return -1;
        }
        if (!NameFits(Field(now.name, maxNameLength + 1), maxNameLength, &utf8, &length)) {
            SDK_LOG(kLogError, kLogParse, "new group name too long, subLen = %zu nMaxLength = %u", length, maxNameLength);
            return -1;
        }
        // The text is "oldName:oldId:newName:rights:memo", with rights and memo taken from the new
        // record.
        if (!text.Add(oldName + ":") || !text.Add(old.id) || !text.Add(":" + utf8 + ":")) return -1;
        if (const int32_t r = text.AddRights(now.rights, now.rightCount, kLongRightCapacity); r != 0) {
            SDK_LOG(kLogError, kLogParse, "parse group rights error, ret = %d pos + subLen = %zu maxlen = %u", r,
                    text.Length(), bufferSize);
            return -1;
        }
        if (!MemoFits(Field(now.memo), &memo)) {
            SDK_LOG(kLogError, kLogParse, "new group memo too long, subLen = %zu memo length = %zu", memo.size(), kMemoLimit);
            return -1;
        }
        if (!text.Add(":" + memo)) return -1;
        break;
    }
    case kAddUser:
    case kDeleteUser:
    case kModifyUser:
    case kChangePassword: {
        const UserEntryLong now = LongUser(record, recordKind);
        // A size of 0 in the first record is refused for every user operation except password
        // change, which checks the second record instead.
        if (operation != kChangePassword && now.size == 0) {
            SDK_LOG(kLogError, kLogParam, "dwsize error, dwsize is 0");
            return -1;
        }
        if (operation == kDeleteUser || operation == kAddUser) {
            if (!NameFits(Field(now.name, maxNameLength + 1), maxNameLength, &utf8, &length)) {
                SDK_LOG(kLogError, kLogParse, "user name is too long, sublen = %zu max length = %u", length, maxNameLength);
                return -1;
            }
            if (operation == kDeleteUser) {
                if (!text.Add(utf8)) return -1;
                break;
            }
            // The password goes into the text unconverted. The add text is
            // "id:name:password:groupId:rights:memo", plus ":1" or ":0" from reusable when
            // withFlag is 1.
            const std::string pw = password(now.password);
            if (pw.size() > maxPasswordLength) {
                SDK_LOG(kLogError, kLogParse, "password is too long, sublen = %zu max password length = %u", pw.size(),
                        maxPasswordLength);
                return -1;
            }
            if (!text.Add(now.id) || !text.Add(":" + utf8 + ":" + pw + ":") || !text.Add(now.groupId) || !text.Add(":"))
                return -1;
            if (const int32_t r = text.AddRights(now.rights, now.rightCount, kLongRightCapacity); r != 0) {
                SDK_LOG(kLogError, kLogParse, "parse user right list error, ret = %d pos + subLen = %zu maxlen = %u", r,
                        text.Length(), bufferSize);
                return -1;
            }
            if (!MemoFits(Field(now.memo), &memo)) {
                SDK_LOG(kLogError, kLogParse, "memo is too long, sublen = %zu max memo length = %zu", memo.size(), kMemoLimit);
                return -1;
            }
            if (!text.Add(":" + memo)) return -1;
            if (withFlag == 1 && !text.Add(now.reusable ? ":1" : ":0")) return -1;
            break;
        }
        // Only modify and change-password get here, and both had their second record checked at
        // the top.
        const UserEntryLong old = LongUser(secondRecord, recordKind);
        if (operation == kChangePassword) {
            if (old.size == 0) {
                SDK_LOG(kLogError, kLogParam, "dwSize error, dwSize is null");
                return -1;
            }
            if (!NameFits(Field(old.name, maxNameLength + 1), maxNameLength, &utf8, &length)) {
                SDK_LOG(kLogError, kLogParse, "old user name is too long, subLen = %zu max length = %u", length, maxNameLength);
                return -1;
            }
            const std::string oldPw = password(old.password), newPw = password(now.password);
            if (oldPw.size() > maxPasswordLength) {
                SDK_LOG(kLogError, kLogParse, "old user password is too long, subLen = %zu max length = %u", oldPw.size(),
                        maxPasswordLength);
                return -1;
            }
            if (newPw.size() > maxPasswordLength) {
                SDK_LOG(kLogError, kLogParse, "new user password is too long, subLen = %zu max length = %u", newPw.size(),
                        maxPasswordLength);
                return -1;
            }
            // The text is "oldName:oldPassword:newPassword:newPassword": name and old password
            // come from the second record, and the new password is written twice.
            if (!text.Add(utf8 + ":" + oldPw + ":" + newPw + ":" + newPw)) return -1;
            break;
        }
        std::string oldName;
        if (!NameFits(Field(old.name, maxNameLength + 1), maxNameLength, &oldName, &length)) {
            SDK_LOG(kLogError, kLogParse, "old user name is too long, sublen = %zu max length = %u", length, maxNameLength);
            return -1;
        }
        if (!NameFits(Field(now.name, maxNameLength + 1), maxNameLength, &utf8, &length)) {
            SDK_LOG(kLogError, kLogParse, "new user name is too long, sublen = %zu max length = %u", length, maxNameLength);
            return -1;
        }
        const std::string oldPw = password(old.password);
        if (oldPw.size() > maxPasswordLength) {
            SDK_LOG(kLogError, kLogParse, "old password is too long, sublen = %zu max length = %u", oldPw.size(),
                    maxPasswordLength);
            return -1;
        }
        // The text is "oldName:oldId:newName:oldPassword:groupId:rights:memo". Group, rights, memo
        // and flag come from the first record, the rest from the second.
        if (!text.Add(oldName + ":") || !text.Add(old.id) || !text.Add(":" + utf8 + ":" + oldPw + ":") ||
            !text.Add(now.groupId) || !text.Add(":"))
            return -1;
        if (const int32_t r = text.AddRights(now.rights, now.rightCount, kLongRightCapacity); r != 0) {
            SDK_LOG(kLogError, kLogParse, "new user right list parse error, ret = %d pos + subLen = %zu maxlen = %u", r,
                    text.Length(), bufferSize);
            return -1;
        }
        if (!MemoFits(Field(now.memo), &memo)) {
            SDK_LOG(kLogError, kLogParse, "new user memo is too long, subLen = %zu max memo length = %zu", memo.size(),
                    kMemoLimit);
            return -1;
        }
        if (!text.Add(":" + memo)) return -1;
        if (withFlag == 1 && !text.Add(now.reusable ? ":1" : ":0")) return -1;
        break;
    }
    }
    *written = static_cast<uint32_t>(text.Length());
    // Reached only when every piece fitted; the count holds no terminator, as none is written.
    return 0;
}

int32_t BuildUserOperationTextShort(int32_t operation, const void* record, const void* secondRecord, char* buffer,
                                    uint32_t* written, uint32_t bufferSize, int32_t withFlag) {
    // Unlike the long builder, this one logs nothing and checks no record size and no password
    // length.
    if (!record || !buffer || !written || bufferSize == 0 || operation < kAddGroup || operation > kChangePassword)
        return -1;
    if ((operation == kModifyGroup || operation == kModifyUser || operation == kChangePassword) && !secondRecord)
        return -1;
    TextBuilder text(buffer, bufferSize);
    // Names are read from the whole 8-byte array and must stay at most 8 bytes once in UTF-8.
    auto name = [](const char (&n)[8], std::string* out) {
        *out = AnsiToUtf8String(Field(n));
        return out->size() <= 8;
    };
    auto memo = [](const char (&m)[32], std::string* out) {
        *out = AnsiToUtf8String(Field(m));
        return out->size() <= kMemoLimit;
    };
    std::string n1, n2, m;
    bool ok = true;
    // Each case chains its steps with &&, so the first failing check or append skips all later
    // ones.
    switch (operation) {
    case kAddGroup: {
        const auto& g = *static_cast<const GroupEntryShort*>(record);
        ok = name(g.name, &n1) && text.Add(g.id) && text.Add(":" + n1 + ":") && text.AddRights(g.rights, g.rightCount, 100) == 0 &&
             memo(g.memo, &m) && text.Add(":" + m);
        break;
    }
    case kDeleteGroup:
        ok = name(static_cast<const GroupEntryShort*>(record)->name, &n1) && text.Add(n1);
        break;
    case kModifyGroup: {
        const auto& now = *static_cast<const GroupEntryShort*>(record);
        const auto& old = *static_cast<const GroupEntryShort*>(secondRecord);
        ok = name(old.name, &n2) && name(now.name, &n1) && text.Add(n2 + ":") && text.Add(old.id) &&
             text.Add(":" + n1 + ":") && text.AddRights(now.rights, now.rightCount, 100) == 0 && memo(now.memo, &m) &&
             text.Add(":" + m);
        break;
    }
    // Same text as the long add, with the rights capped at 100 and the password taken as it
    // stands.
    case kAddUser: {
        const auto& u = *static_cast<const UserEntryShort*>(record);
        ok = name(u.name, &n1) && text.Add(u.id) && text.Add(":" + n1 + ":" + Field(u.password) + ":") &&
             text.Add(u.groupId) && text.Add(":") && text.AddRights(u.rights, u.rightCount, 100) == 0 &&
             memo(u.memo, &m) && text.Add(":" + m) && (withFlag != 1 || text.Add(u.reusable ? ":1" : ":0"));
        break;
    }
    case kDeleteUser:
        ok = name(static_cast<const UserEntryShort*>(record)->name, &n1) && text.Add(n1);
        break;
    case kModifyUser: {
        const auto& now = *static_cast<const UserEntryShort*>(record);
        const auto& old = *static_cast<const UserEntryShort*>(secondRecord);
        // Same field order as the long modify: old name, old id and old password come from the
        // second record, the rest from the first.
        ok = name(old.name, &n2) && name(now.name, &n1) && text.Add(n2 + ":") && text.Add(old.id) &&
             text.Add(":" + n1 + ":" + Field(old.password) + ":") && text.Add(now.groupId) && text.Add(":") &&
             text.AddRights(now.rights, now.rightCount, 100) == 0 && memo(now.memo, &m) && text.Add(":" + m) &&
             (withFlag != 1 || text.Add(now.reusable ? ":1" : ":0"));
        break;
    }
    case kChangePassword: {
        const auto& now = *static_cast<const UserEntryShort*>(record);
        const auto& old = *static_cast<const UserEntryShort*>(secondRecord);
        const std::string newPw = Field(now.password);
        ok = name(old.name, &n1) && text.Add(n1 + ":" + Field(old.password) + ":" + newPw + ":" + newPw);
        break;
    }
    }
    if (!ok) return -1;
    *written = static_cast<uint32_t>(text.Length());
    return 0;
}

void ConvertToLongEntry(int32_t kind, void* longRecord, const void* source) {
    // Nothing happens for a null pointer or an unknown kind. Each case sets the long size and
    // copies each array by the source array's size; any target bytes past those keep their earlier
    // values.
    if (!longRecord || !source) return;
    switch (kind) {
    case kGroupMidToLong: {
        auto& to = *static_cast<GroupEntryLong*>(longRecord);
        const auto& from = *static_cast<const GroupEntryMid*>(source);
        to.size = sizeof(GroupEntryLong);
        to.id = from.id;
        memcpy(to.name, from.name, sizeof from.name);
        to.rightCount = from.rightCount;
        memcpy(to.rights, from.rights, sizeof from.rights);
        memcpy(to.memo, from.memo, sizeof from.memo);
        break;
    }
    case kUserMidToLong: {
        auto& to = *static_cast<UserEntryLong*>(longRecord);
        const auto& from = *static_cast<const UserEntryMid*>(source);
        to.size = sizeof(UserEntryLong);
        to.id = from.id;
        to.groupId = from.groupId;
        memcpy(to.name, from.name, sizeof from.name);
        memcpy(to.password, from.password, sizeof from.password);
        to.rightCount = from.rightCount;
        memcpy(to.rights, from.rights, sizeof from.rights);
        memcpy(to.memo, from.memo, sizeof from.memo);
        to.reusable = from.reusable;
        break;
    }
    case kGroupMidLargeToLong: {
        auto& to = *static_cast<GroupEntryLong*>(longRecord);
        const auto& from = *static_cast<const GroupEntryMidLarge*>(source);
        to.size = sizeof(GroupEntryLong);
        to.id = from.id;
        memcpy(to.name, from.name, sizeof from.name);
        to.rightCount = from.rightCount;
        memcpy(to.rights, from.rights, sizeof from.rights);
        memcpy(to.memo, from.memo, sizeof from.memo);
        break;
    }
    default: break;
    }
}

namespace {

template <class Group>
void CopyCovered(const Group* source, Group* target) {
    if (!source || !target || source->size == 0 || target->size == 0) return;
    // covered is the smaller of the two sizes. Each field is copied only when covered reaches far
    // enough, so a shorter record on either side leaves the later target fields unchanged.
    const uint32_t covered = source->size < target->size ? source->size : target->size;
    // id needs at least four bytes past its offset.
    if (covered > offsetof(Group, id) + 3) target->id = source->id;
    // The name is copied once covered reaches rightCount's offset. It is zero-filled and cut to
    // one byte less than the array, so it stays terminated.
    if (covered > offsetof(Group, rightCount) - 1) {
        memset(target->name, 0, sizeof target->name);
        memcpy(target->name, source->name, strnlen(source->name, sizeof target->name - 1));
    }
    // rightCount needs covered to reach rights, the rights array needs it to reach memo, and the
    // memo needs the whole record.
    if (covered >= offsetof(Group, rights)) target->rightCount = source->rightCount;
    if (covered >= offsetof(Group, memo)) memcpy(target->rights, source->rights, sizeof target->rights);
    if (covered >= sizeof(Group)) {
        memset(target->memo, 0, sizeof target->memo);
        memcpy(target->memo, source->memo, strnlen(source->memo, sizeof target->memo - 1));
    }
}

}  // namespace

// Both long group layouts follow the same covered-size rule.
void CopyGroupEntryLong(const GroupEntryLong* source, GroupEntryLong* target) { CopyCovered(source, target); }
void CopyGroupEntryLong320(const GroupEntryLong320* source, GroupEntryLong320* target) { CopyCovered(source, target); }
