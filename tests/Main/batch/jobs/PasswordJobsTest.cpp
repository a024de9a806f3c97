// The password jobs end to end, and the password maker's rules.
#include "Main/batch/BatchEngineFixture.h"

#include "batch/JobChecks.h"
#include "batch/PasswordMaker.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace batch_engine_test;

TEST_F(BatchEngine, PasswordChangeRunsEndToEnd) {
    // The four rows give a success, a wrong password, a new password with too few character types,
    // and a new password of bad length.
    auto rows = ReadSheet<DEVICE_MODIFYPWDTEMPLATE>(&CSaveToExcel::ReadPasswordSheet);
    ASSERT_EQ(rows.size(), 4u);
    m_engine->StartModifyPwd(rows);
    ASSERT_TRUE(WaitForMessage());
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].message, TranslateText(L"Batch Modify Password done,please check excel."));
    EXPECT_FALSE(BatchPageBusy);

    const auto column = ReadColumnWithOpenpyxl(m_workbook, 5, 6);
    EXPECT_EQ(column.at(2), Utf8(L"Setting Success"));
    EXPECT_EQ(column.at(3), Utf8(L"password error"));
    EXPECT_EQ(column.at(4), Utf8(L"NewPassword input error,Please include at least the two types from numbers,"
                                 L"letters and characters."));
    EXPECT_EQ(column.at(5), Utf8(L"New Password length more than 32 characters or less than 8 characters"));

    std::map<std::string, std::string> passwords;
    const Json::Value state = State(0);
    for (const Json::Value& u : state["users"]) passwords[u["name"].asString()] = u["password"].asString();
    EXPECT_EQ(passwords["operator"], "New-Pass#2024");
    // On device 0 only the operator's password changes; the admin login keeps its password.
    EXPECT_EQ(passwords["admin"], "admin123");
    // Only the wrong password's row reached device 1: the others failed their checks first.
    EXPECT_EQ(Events(1, "connect"), 1);
}

TEST_F(BatchEngine, AUserTheDeviceDoesNotListKeepsTheRowAndClosesTheSession) {
    Json::Value args;
    args["device"] = 0;
    args["method"] = "userManager.getUserInfoAll";
    // Device 0 now answers the user query with an empty list, so the row's user cannot be found.
    args["params"]["users"] = Json::Value(Json::arrayValue);
    ASSERT_TRUE(Devices().Call("set_answer", args)["ok"].asBool());
    auto rows = ReadSheet<DEVICE_MODIFYPWDTEMPLATE>(&CSaveToExcel::ReadPasswordSheet);
    rows.resize(1);
    m_engine->StartModifyPwd(rows);
    ASSERT_TRUE(WaitForMessage());
    EXPECT_EQ(ReadColumnWithOpenpyxl(m_workbook, 5, 6).at(2), Utf8(L"Other errors"));
    // The job still logs out after the row fails.
    EXPECT_TRUE(WaitForMethod(0, "global.logout"));
    const Json::Value state = State(0);
    for (const Json::Value& u : state["users"]) {
        if (u["name"].asString() == "operator") {
            EXPECT_EQ(u["password"].asString(), "op-pass-7");
        }
    }
}

bool AllIn(const std::string& text, const char* set) {
    // True when every character of text is in set; an empty text gives true.
    return std::all_of(text.begin(), text.end(), [&](char c) { return std::strchr(set, c) != nullptr; });
}

TEST_F(BatchEngine, PasswordCreationWritesADifferentPasswordEveryRunWithoutContactingDevices) {
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        auto rows = ReadSheet<DEVICE_MODIFYPWDTEMPLATE>(&CSaveToExcel::ReadPasswordSheet);
        m_shown.clear();
        // Creates 12-character passwords with all four character types requested.
        m_engine->StartCreatPwd(rows, 12, 1, 1, 1, 1);
        ASSERT_TRUE(WaitForMessage());
        EXPECT_EQ(m_shown.at(0).message, TranslateText(L"Batch Creat Password done,please check excel."));
        const auto column = ReadColumnWithOpenpyxl(m_workbook, 5, 5);
        // Rows 2 to 5 of column 5 hold the four created passwords.
        for (int row = 2; row <= 5; ++row) {
            // The apostrophe only marks the cell as text: the cell's value is the password.
            const std::string& password = column.at(row);
            EXPECT_EQ(password.size(), 12u) << password;
            EXPECT_TRUE(AllIn(password, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^*"));
            runs.push_back(password);
        }
    }
    std::sort(runs.begin(), runs.end());
    // Sorted, the eight passwords from both runs must have no repeats.
    EXPECT_EQ(std::unique(runs.begin(), runs.end()), runs.end()) << "a password came twice";
    // Creating passwords makes no connection to either device.
    EXPECT_EQ(Events(0, "connect") + Events(1, "connect"), 0);
}

struct MakeCase {
    int32_t length;
    PasswordClasses classes;
};

TEST(PasswordMaker, LengthsAndClasses) {
    const MakeCase cases[] = {
        {8, {true, true, true, true}},
        {32, {false, false, false, true}},
        {16, {true, false, false, false}},
        {10, {false, true, true, false}},
        {20, {true, false, false, true}},
    };
    const char* upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const char* lower = "abcdefghijklmnopqrstuvwxyz";
    const char* digits = "0123456789";
    const char* special = "!@#$%^*";
    for (const MakeCase& c : cases) {
        // Fifty draws per case: each password has exactly the requested length, and a character
        // type appears if and only if it was requested.
        for (int i = 0; i < 50; ++i) {
            const std::string p = MakePassword(c.length, c.classes);
            ASSERT_EQ(p.size(), static_cast<size_t>(c.length)) << c.length;
            auto has = [&](const char* set) { return std::any_of(p.begin(), p.end(), [&](char ch) { return std::strchr(set, ch); }); };
            EXPECT_EQ(has(upper), c.classes.upper) << p;
            EXPECT_EQ(has(lower), c.classes.lower) << p;
            EXPECT_EQ(has(digits), c.classes.digit) << p;
            EXPECT_EQ(has(special), c.classes.special) << p;
        }
    }
}

TEST(PasswordMaker, LengthsOutsideTheLimitOrNoClassMakeNothing) {
    const PasswordClasses all{true, true, true, true};
    // Lengths below 8 or above 32 give an empty password, and so does asking for no character
    // type.
    EXPECT_EQ(MakePassword(7, all), "");
    EXPECT_EQ(MakePassword(33, all), "");
    EXPECT_EQ(MakePassword(1000, all), "");
    EXPECT_EQ(MakePassword(12, PasswordClasses{}), "");
}

TEST(PasswordMaker, ClassesInterleaveUpperLowerDigitSpecial) {
    // A generator that always draws 0: the classes before the last get one character each,
    // the last one the rest, and every pick is the first character of its set.
    const std::string p = MakePassword(8, PasswordClasses{true, true, true, true}, [](uint32_t) { return 0u; });
    EXPECT_EQ(p, "Aa0!!!!!");
    // Counts left to several classes alternate between them.
    const std::string q = MakePassword(10, PasswordClasses{true, true, false, false}, [](uint32_t) { return 3u; });
    EXPECT_EQ(q, "DdDdDdDddd");
}

TEST(PasswordMaker, TwoPasswordsDiffer) {
    const PasswordClasses all{true, true, true, true};
    // Two 32-character passwords made in a row with the default generator must differ.
    EXPECT_NE(MakePassword(32, all), MakePassword(32, all));
}

struct CharsCase {
    const wchar_t* text;
    bool ok;
};

TEST(CheckPasswordChars, Rules) {
    const CharsCase cases[] = {
        {L"abcdefgh", false},  {L"abcd1234", true},  {L"abcd!!!!", true},   {L"1234!!!!", true},
        {L"abcd 123", false},  {L"abcd\"123", false}, {L"abcd&123", false}, {L"abcd'123", false},
        {L"abcd:123", false},  {L"abcd;123", false}, {L"", false},         {L"abc\u00e9123", false},
    };
    for (const CharsCase& c : cases) EXPECT_EQ(CheckPasswordChars(c.text, std::wcslen(c.text)), c.ok) << c.text;
}

}  // namespace
