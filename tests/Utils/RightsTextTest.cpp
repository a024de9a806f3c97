/*
 * Tests the rights-list parsers and the user-operation text builders. The parsers read records
 * separated by "&&", with ':'-separated fields and ','-separated number lists, into fixed-size
 * group, user and right entries. The checks cover field-length and count limits, truncation versus
 * rejection of oversized lists, and the special-record counter. The builders write add, delete,
 * modify and change-password operations back to text, and a copy routine copies only as many bytes
 * as the target's size field allows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RightsListParser.h"
#include "UserOperationText.h"

namespace {

template <class T>
std::vector<T> Cleared(size_t count) {
    // Starting from zeros lets the tests check fields the parser should leave untouched, such as
    // rights[1] below.
    return std::vector<T>(count);  // value-initialised: all zero
}

// Joins count copies with "&&": Repeat("a", 3) gives "a&&a&&a", and a count of 0 gives "".
std::string Repeat(const std::string& entry, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "&&" : "") + entry;
    return text;
}

TEST(RightsListTest, LongGroupList) {
    auto groups = Cleared<GroupEntryLong>(20);
    uint32_t count = 0;
    const std::string text = "1:admin:1,2,3:memo&&2:user:4:x";
    ASSERT_EQ(ParseGroupListLong(text.c_str(), text.size(), groups.data(), &count, 32, 1024), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(groups[0].size, 4268u);
    EXPECT_STREQ(groups[0].name, "admin");
    ASSERT_EQ(groups[0].rightCount, 3u);
    EXPECT_EQ(groups[0].rights[2], 3u);
    EXPECT_STREQ(groups[0].memo, "memo");
    EXPECT_EQ(groups[1].rights[0], 4u);

    const std::string emptyRights = "1:admin::memo";
    // An empty rights field is rejected with -1.
    EXPECT_EQ(ParseGroupListLong(emptyRights.c_str(), emptyRights.size(), groups.data(), &count, 32, 1024), -1);
    const std::string longName = "1:" + std::string(33, 'n') + ":1:m";
    // A 33-character name exceeds the name limit of 32 and is rejected.
    EXPECT_EQ(ParseGroupListLong(longName.c_str(), longName.size(), groups.data(), &count, 32, 1024), -1);
    const std::string missingMemo = "1:admin:1";
    EXPECT_EQ(ParseGroupListLong(missingMemo.c_str(), missingMemo.size(), groups.data(), &count, 32, 1024), -1)
        << "a missing field reads as the tokenizer's long fallback text";

    auto many = Cleared<GroupEntryLong320>(20);
    const std::string twentyFive = Repeat("7:g:1:m", 25);
    // The long-list parser stops at 20 entries out of 25 and still returns 0, so the surplus
    // records are dropped rather than rejected.
    ASSERT_EQ(ParseGroupListLong320(twentyFive.c_str(), twentyFive.size(), many.data(), &count, 32, 320), 0);
    EXPECT_EQ(count, 20u);
    EXPECT_EQ(many[19].size, 1452u);
    // A length of 0 parses nothing and succeeds.
    EXPECT_EQ(ParseGroupListLong(text.c_str(), 0, groups.data(), &count, 32, 1024), 0) << "length 0: nothing";
}

TEST(RightsListTest, LongUserList) {
    auto users = Cleared<UserEntryLong>(200);
    uint32_t count = 0, special = 0;
    const std::string text = "1:admin:secret:2:5,6:memo&&2:guest:pw:3::m:1";
    // With a maximum right count of 1, the first user's "5,6" is cut to one right, and rights[1]
    // stays at its cleared zero. The second user has an empty rights field and a seventh field of
    // 1, so it is reusable.
    ASSERT_EQ(ParseUserListLong(text.c_str(), text.size(), users.data(), &count, &special, 32, 32, 1), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(users[0].size, 4436u);
    EXPECT_STREQ(users[0].password, "secret");
    EXPECT_EQ(users[0].groupId, 2u);
    EXPECT_EQ(users[0].rightCount, 1u) << "cut to the maximum right count";
    EXPECT_EQ(users[0].rights[0], 5u);
    EXPECT_EQ(users[0].rights[1], 0u);
    EXPECT_EQ(users[0].reusable, 0u);
    EXPECT_EQ(users[1].rightCount, 0u);
    EXPECT_EQ(users[1].reusable, 1u);
    EXPECT_EQ(special, 1u);

    auto many = Cleared<UserEntryLong320>(200);
    const std::string list = Repeat("1:u:p:1:1:m", 250);
    // 250 records are given, but the count stops at 200 and the call succeeds.
    ASSERT_EQ(ParseUserListLong320(list.c_str(), list.size(), many.data(), &count, &special, 32, 32, 320), 0);
    EXPECT_EQ(count, 200u);
    EXPECT_EQ(many[199].size, 1620u);

    const std::string longPassword = "1:u:" + std::string(33, 'p') + ":1:1:m";
    // With name and password limits of 32, a 33-character password is rejected.
    EXPECT_EQ(ParseUserListLong(longPassword.c_str(), longPassword.size(), users.data(), &count, &special, 32, 32, 8),
              -1);
    // A null pointer for the special counter makes the parse fail.
    EXPECT_EQ(ParseUserListLong(text.c_str(), text.size(), users.data(), &count, nullptr, 32, 32, 8), -1);
}

TEST(RightsListTest, RightItems) {
    auto rights = Cleared<RightEntryEx>(4);
    uint32_t count = 0;
    const std::string text = "1:view:see things&&2:ptz:move";
    // The final argument is the maximum entry count, so with 1 only the first of the two records
    // is read.
    ASSERT_EQ(ParseRightItemEx(text.c_str(), text.size(), rights.data(), &count, nullptr, 1), 0);
    EXPECT_EQ(count, 1u) << "at most the maximum entry count";
    EXPECT_EQ(rights[0].size, 72u);
    EXPECT_STREQ(rights[0].memo, "see things");
    // A null text with a nonzero length and an over-long name give two distinct error codes, not
    // -1.
    EXPECT_EQ(ParseRightItemEx(nullptr, 5, rights.data(), &count, nullptr, 4), static_cast<int32_t>(0x80000007));
    const std::string longName = "1:" + std::string(33, 'n') + ":m";
    EXPECT_EQ(ParseRightItemEx(longName.c_str(), longName.size(), rights.data(), &count, nullptr, 4),
              static_cast<int32_t>(0x80000015));

    RightEntry one{};
    // Exactly three fields are accepted; both four fields and two fields give the error code.
    EXPECT_EQ(ParseRightItem("7:name:memo", 11, &one), 0);
    EXPECT_EQ(one.id, 7u);
    EXPECT_STREQ(one.name, "name");
    EXPECT_EQ(ParseRightItem("7:name:memo:x", 13, &one), static_cast<int32_t>(0x80000015));
    EXPECT_EQ(ParseRightItem("7:name", 6, &one), static_cast<int32_t>(0x80000015));
}

TEST(RightsListTest, ShortLists) {
    auto users = Cleared<UserEntryShort>(200);
    // special starts at 7 and ends at 1, so the parser overwrites it rather than adding to it.
    uint32_t count = 0, special = 7;
    const std::string text = "1:admin:pw:1:1,2:memo&&2:bob:pw:1:3:m:";
    ASSERT_EQ(ParseShortList(kShortListUsers, text.c_str(), static_cast<int32_t>(text.size()), users.data(), &count,
                             &special),
              0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(users[0].rightCount, 2u);
    EXPECT_EQ(users[0].reusable, 0u);
    EXPECT_EQ(users[1].reusable, 1u) << "an empty seventh field counts as reusable";
    EXPECT_EQ(special, 1u);

    // Unlike the long lists, the short list rejects 201 records with -1 instead of truncating,
    // while exactly 200 fit.
    const std::string tooMany = Repeat("1:u:p:1:1:m", 201);
    EXPECT_EQ(ParseShortList(kShortListUsers, tooMany.c_str(), static_cast<int32_t>(tooMany.size()), users.data(),
                             &count, &special),
              -1);
    const std::string exactly = Repeat("1:u:p:1:1:m", 200);
    EXPECT_EQ(ParseShortList(kShortListUsers, exactly.c_str(), static_cast<int32_t>(exactly.size()), users.data(),
                             &count, &special),
              0);
    EXPECT_EQ(count, 200u);

    UserEntryShort user{};
    // An over-long name and a record with eight fields are both rejected.
    EXPECT_EQ(ParseUserEntryShort("1:toolongname:pw:1:1:m", 22, &user, &special), -1);
    EXPECT_EQ(ParseUserEntryShort("1:u:p:1:1:m:1:x", 16, &user, &special), -1);

    GroupEntryShort group{};
    EXPECT_EQ(ParseGroupEntryShort("3:ops:1,2,3:memo", 16, &group), 0);
    EXPECT_EQ(group.rightCount, 3u);
    // A group record without its memo field is rejected, and so is an unknown list kind (9).
    EXPECT_EQ(ParseGroupEntryShort("3:ops:1", 7, &group), -1);
    EXPECT_EQ(ParseShortList(9, "x", 1, &group, &count, &special), -1);
}

TEST(RightsListTest, IntLists) {
    uint32_t numbers[100];
    uint32_t count = 0;
    EXPECT_EQ(ParseIntList("1,22,333", 8, numbers, &count), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(numbers[2], 333u);
    EXPECT_EQ(ParseIntList("12345678", 8, numbers, &count), -1) << "eight characters";
    std::string hundredAndOne;
    for (int i = 0; i < 101; ++i) {
        if (i) hundredAndOne += ',';
        hundredAndOne += std::to_string(i);
    }
    // 101 numbers are more than the 100 slots allow, so the parse fails.
    EXPECT_EQ(ParseIntList(hundredAndOne.c_str(), static_cast<int32_t>(hundredAndOne.size()), numbers, &count), -1);

    char buffer[16];
    uint32_t written = 0;
    const uint32_t values[] = {1, 22, 333};
    // The output carries no terminator, so it is read back using the written length.
    EXPECT_EQ(FormatIntList(buffer, values, 3, &written, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer, written), "1,22,333");
    // A capacity of 5 cannot hold the 8 characters, so the call fails. With no values, it writes
    // nothing and succeeds.
    EXPECT_EQ(FormatIntList(buffer, values, 3, &written, 5), -1);
    EXPECT_EQ(FormatIntList(buffer, values, 0, &written, sizeof buffer), 0);
    EXPECT_EQ(written, 0u);
}

TEST(UserOperationTextTest, LongRecords) {
    char buffer[256];
    uint32_t written = 0;
    // The builders give no terminator, so the text is taken as exactly the written bytes.
    auto text = [&] { return std::string(buffer, written); };

    GroupEntryMid group{};
    group.id = 3;
    strcpy(group.name, "ops");
    group.rightCount = 2;
    group.rights[0] = 1;
    group.rights[1] = 9;
    strcpy(group.memo, "team");
    // An added group is written as id:name:rights:memo, a delete as the name alone, and a modify
    // as the old name followed by the full new record. A modify without an old record fails.
    ASSERT_EQ(BuildUserOperationText(kAddGroup, &group, nullptr, buffer, &written, sizeof buffer, 16, 16, 0, 0), 0);
    EXPECT_EQ(text(), "3:ops:1,9:team");
    ASSERT_EQ(BuildUserOperationText(kDeleteGroup, &group, nullptr, buffer, &written, sizeof buffer, 16, 16, 0, 0), 0);
    EXPECT_EQ(text(), "ops");
    GroupEntryMid oldGroup = group;
    strcpy(oldGroup.name, "old");
    ASSERT_EQ(BuildUserOperationText(kModifyGroup, &group, &oldGroup, buffer, &written, sizeof buffer, 16, 16, 0, 0),
              0);
    EXPECT_EQ(text(), "old:3:ops:1,9:team");
    EXPECT_EQ(BuildUserOperationText(kModifyGroup, &group, nullptr, buffer, &written, sizeof buffer, 16, 16, 0, 0), -1);

    auto user = std::make_unique<UserEntryLong>();
    user->size = sizeof(UserEntryLong);
    user->id = 5;
    user->groupId = 3;
    strcpy(user->name, "alice");
    strcpy(user->password, "newpw");
    user->rightCount = 1;
    user->rights[0] = 4;
    user->reusable = 1;
    ASSERT_EQ(BuildUserOperationText(kAddUser, user.get(), nullptr, buffer, &written, sizeof buffer, 32, 32, 1, 1), 0);
    // Add-user text is id:name:password:group:rights, then an empty field, then the reusable flag.
    EXPECT_EQ(text(), "5:alice:newpw:3:4::1");
    auto old = std::make_unique<UserEntryLong>(*user);
    strcpy(old->password, "oldpw");
    ASSERT_EQ(BuildUserOperationText(kChangePassword, user.get(), old.get(), buffer, &written, sizeof buffer, 32, 32, 0,
                                     1),
              0);
    EXPECT_EQ(text(), "alice:oldpw:newpw:newpw") << "the new password twice";
    ASSERT_EQ(BuildUserOperationText(kModifyUser, user.get(), old.get(), buffer, &written, sizeof buffer, 32, 32, 1, 1),
              0);
    // The modify text leads with the old name and carries old's password, "oldpw", not the new
    // one.
    EXPECT_EQ(text(), "alice:5:alice:oldpw:3:4::1");
    EXPECT_EQ(BuildUserOperationText(kAddUser, user.get(), nullptr, buffer, &written, sizeof buffer, 4, 32, 0, 1), -1)
        << "name longer than the maximum";
    // An 8-byte capacity cannot hold the record, an unknown operation 7 fails, and an entry whose
    // size field is 0 is refused.
    EXPECT_EQ(BuildUserOperationText(kAddUser, user.get(), nullptr, buffer, &written, 8, 32, 32, 0, 1), -1)
        << "buffer too small";
    EXPECT_EQ(BuildUserOperationText(7, user.get(), nullptr, buffer, &written, sizeof buffer, 32, 32, 0, 1), -1);
    user->size = 0;
    EXPECT_EQ(BuildUserOperationText(kDeleteUser, user.get(), nullptr, buffer, &written, sizeof buffer, 32, 32, 0, 1),
              -1);
}

TEST(UserOperationTextTest, ShortRecordsAndCopies) {
    char buffer[128];
    uint32_t written = 0;
    UserEntryShort user{}, old{};
    user.id = 1;
    // The names are copied without a terminator. The {} initialisation zeroes the rest of each
    // field, so they still read as "bob", "pw2" and "pw1".
    memcpy(user.name, "bob", 3);
    memcpy(user.password, "pw2", 3);
    old = user;
    memcpy(old.password, "pw1", 3);
    ASSERT_EQ(BuildUserOperationTextShort(kChangePassword, &user, &old, buffer, &written, sizeof buffer, 0), 0);
    EXPECT_EQ(std::string(buffer, written), "bob:pw1:pw2:pw2");
    ASSERT_EQ(BuildUserOperationTextShort(kAddUser, &user, nullptr, buffer, &written, sizeof buffer, 1), 0);
    // The zeroed group id and the empty rights and memo fields show up as "0" and empty fields,
    // ending with reusable 0.
    EXPECT_EQ(std::string(buffer, written), "1:bob:pw2:0:::0");

    auto source = std::make_unique<GroupEntryLong>();
    auto target = std::make_unique<GroupEntryLong>();
    source->size = sizeof(GroupEntryLong);
    source->id = 9;
    strcpy(source->name, "group");
    source->rightCount = 1;
    strcpy(source->memo, "memo");
    // Copying stops at the target's size: id, name and right count arrive, and memo keeps its
    // value-initialised empty string.
    target->size = 140;  // covers id, name and the right count only
    CopyGroupEntryLong(source.get(), target.get());
    EXPECT_EQ(target->id, 9u);
    EXPECT_STREQ(target->name, "group");
    EXPECT_EQ(target->rightCount, 1u);
    EXPECT_STREQ(target->memo, "");
    target->size = 0;
    target->id = 0;
    // With a target size of 0, nothing is copied, so the zeroed id stays 0.
    CopyGroupEntryLong(source.get(), target.get());
    EXPECT_EQ(target->id, 0u) << "a zero size copies nothing";
}

}  // namespace
