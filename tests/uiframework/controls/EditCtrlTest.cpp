/*
 * Tests the Qt line-edit wrapper: geometry from Create and MoveWindow, wide text round trips and
 * copies bounded by the buffer, and input filtering. It also covers password and read-only modes
 * and an image skin. A recording sink gets one text-change call per change and an enter call when
 * Return is pressed or focus leaves by Tab, each with the control id. The EditOnWindow fixture
 * makes an active window holding two edits, ids 42 and 43, and gives the first one focus, since
 * key input and Tab need it. The other tests build their own host, which is never shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTest>
#include <QWidget>

#include "controls/CSFQTEditCtrl.h"
#include "uiframework/QtTestApp.h"
#include "QtTestWait.h"
#include "uiframework/SkinFolder.h"

namespace {

// Window style given to Create so that the control is shown along with its parent.
constexpr DWORD kVisible = 0x10000000;

// Both kinds of callback add to one id list in arrival order, and each copies the text it was
// given into its own list.
class EditSink : public ISFEditCtrlEvent {
public:
    std::vector<std::wstring> changes;
    std::vector<std::wstring> enters;
    std::vector<UINT> ids;
    void EDIT_OnTextChange(UINT id, wchar_t* text) override {
        ids.push_back(id);
        changes.emplace_back(text);
    }
    void EDIT_OnEnterPressed(UINT id, wchar_t* text) override {
        ids.push_back(id);
        enters.emplace_back(text);
    }
};

// An edit on a shown, active top-level window, so that it can take the keyboard focus.
class EditOnWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Built in SetUp but declared before host, so the application is destroyed after the
        // window.
        app = MakeOffscreenApp();
        host = std::make_unique<QWidget>();
        host->resize(300, 100);
        edit = new CSFQTEditCtrl(&sink);
        ASSERT_EQ(edit->Create(kVisible, tagRECT{10, 10, 110, 30}, host.get(), 42, false), 1);
        // A second focusable child, so that Tab has somewhere to go.
        other = new CSFQTEditCtrl(nullptr);
        other->Create(kVisible, tagRECT{10, 50, 110, 70}, host.get(), 43, false);
        host->show();
        host->activateWindow();
        // Focus goes only to a widget in the active window, and focus changes arrive through
        // events, so both are waited for.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        edit->setFocus();
        ASSERT_TRUE(ProcessEventsUntil([&] { return edit->hasFocus(); }));
    }

    std::unique_ptr<QApplication> app;
    EditSink sink;
    std::unique_ptr<QWidget> host;
    CSFQTEditCtrl* edit = nullptr;  // owned by host
    CSFQTEditCtrl* other = nullptr;
};

TEST(EditCtrl, CreatePlacesTheEditAndMoveWindowTakesInclusiveEdges) {
    auto app = MakeOffscreenApp();
    QWidget host;
    auto* edit = new CSFQTEditCtrl(nullptr);
    // Style 0 leaves the edit hidden, and Create makes the host its parent and names it "Others".
    // The width is right minus left: 105 - 5 = 100.
    EXPECT_EQ(edit->Create(0, tagRECT{5, 6, 105, 26}, &host, 1, false), 1);
    EXPECT_EQ(edit->parentWidget(), &host);
    EXPECT_EQ(edit->geometry(), QRect(5, 6, 100, 20));
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(edit->objectName(), QStringLiteral("Others"));
    // MoveWindow counts edges inclusively: {0,0,99,19} gives the same 100 by 20, and
    // GetEditCtrolPos returns those inclusive edges.
    tagRECT moved{0, 0, 99, 19};
    edit->MoveWindow(&moved);
    EXPECT_EQ(edit->geometry(), QRect(0, 0, 100, 20));
    tagRECT pos{};
    edit->GetEditCtrolPos(pos);
    EXPECT_EQ(pos.right, 99);
    EXPECT_EQ(pos.bottom, 19);
}

TEST(EditCtrl, SetWindowTextReportsBeforeReturningAndWideTextRoundTrips) {
    auto app = MakeOffscreenApp();
    QWidget host;
    EditSink sink;
    auto* edit = new CSFQTEditCtrl(&sink);
    edit->Create(kVisible, tagRECT{0, 0, 100, 20}, &host, 7, false);
    const std::wstring text = L"Grüße 日本 \U0001F600";
    // The change is reported with id 7 before SetWindowTextW returns. The emoji lies outside the
    // Basic Multilingual Plane and must reach the QString as one code point.
    edit->SetWindowTextW(text.c_str());
    ASSERT_EQ(sink.changes.size(), 1u);
    EXPECT_EQ(sink.changes[0], text);
    EXPECT_EQ(sink.ids[0], 7u);
    EXPECT_EQ(edit->text(), QStringLiteral("Grüße 日本 ") + QString::fromUcs4(U"\U0001F600"));

    wchar_t buffer[32];
    // The length is counted in wchar_t units, so it equals text.size().
    EXPECT_EQ(edit->GetWindowTextW(buffer, 32), static_cast<int>(text.size()));
    EXPECT_EQ(std::wstring(buffer), text);
}

TEST(EditCtrl, GetWindowTextNeverWritesPastTheBuffer) {
    auto app = MakeOffscreenApp();
    QWidget host;
    auto* edit = new CSFQTEditCtrl(nullptr);
    edit->Create(kVisible, tagRECT{0, 0, 100, 20}, &host, 1, false);
    struct Case {
        const wchar_t* text;
        int size;
        int result;
        std::wstring copied;
    };
    // With size 4, "abcdef" is cut to "abc" and returns 6. "ab" fits. "abc" exactly fills the
    // buffer with its terminator. With size 1 only the terminator is written and the result is 4.
    const Case cases[] = {
        {L"abcdef", 4, 6, L"abc"},
        {L"ab", 4, 2, L"ab"},
        {L"abc", 4, 3, L"abc"},
        {L"abcd", 1, 4, L""},
    };
    for (const Case& c : cases) {
        edit->SetWindowTextW(c.text);
        wchar_t buffer[6] = {L'#', L'#', L'#', L'#', L'#', L'#'};
        EXPECT_EQ(edit->GetWindowTextW(buffer, c.size), c.result) << c.size;
        EXPECT_EQ(std::wstring(buffer), c.copied);
        // Every sentinel from index size onwards must keep its '#'.
        for (int i = c.size; i < 6; ++i) EXPECT_EQ(buffer[i], L'#') << "written past the buffer at " << i;
    }
    // No room at all: nothing is written, the length is still told.
    wchar_t untouched = L'#';
    // "abcd" is still the text from the last case, so the length returned is 4.
    EXPECT_EQ(edit->GetWindowTextW(&untouched, 0), 4);
    EXPECT_EQ(untouched, L'#');
    EXPECT_EQ(edit->GetWindowTextW(nullptr, 10), 4);
}

TEST_F(EditOnWindow, TypingAndReturnReportEachKeystrokeAndOneEnter) {
    QTest::keyClicks(edit, "abc");
    // Each keystroke reports the whole text so far, not just the new character.
    EXPECT_EQ(sink.changes, (std::vector<std::wstring>{L"a", L"ab", L"abc"}));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Return reports the text once and takes the focus away from the edit, which the event pass
    // lets happen before the check.
    EXPECT_EQ(sink.enters, (std::vector<std::wstring>{L"abc"}));
    EXPECT_FALSE(edit->hasFocus());
    for (UINT id : sink.ids) EXPECT_EQ(id, 42u);

    // The next edit ends with a loss of focus to another control: reported once again.
    edit->setFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return edit->hasFocus(); }));
    QTest::keyClicks(edit, "d");
    // The text was not cleared after Return, so the enter reported on Tab is "abcd".
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(ProcessEventsUntil([&] { return other->hasFocus(); }));
    EXPECT_EQ(sink.enters, (std::vector<std::wstring>{L"abc", L"abcd"}));
}

TEST_F(EditOnWindow, EveryTabOutReportsOneEnterChangedOrNot) {
    QTest::keyClicks(edit, "xy");
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(ProcessEventsUntil([&] { return other->hasFocus(); }));
    EXPECT_EQ(sink.enters, (std::vector<std::wstring>{L"xy"}));
    edit->setFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return edit->hasFocus(); }));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(ProcessEventsUntil([&] { return other->hasFocus(); }));
    // Tabbing out with no change still reports the same text again.
    EXPECT_EQ(sink.enters, (std::vector<std::wstring>{L"xy", L"xy"}));
}

TEST_F(EditOnWindow, LettersAndDigitsOnlyAfterSetRegExp) {
    edit->SetRegExp();
    // An empty text fails the filter, so Return reports nothing.
    QTest::keyClick(edit, Qt::Key_Return);  // empty input is not acceptable: no notification
    EXPECT_TRUE(sink.enters.empty());
    // The space and the minus sign are refused, so only "a" and "1" reach the text, each with its
    // own change report.
    QTest::keyClicks(edit, "a -1");
    EXPECT_EQ(edit->text(), QStringLiteral("a1"));
    EXPECT_EQ(sink.changes, (std::vector<std::wstring>{L"a", L"a1"}));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(sink.enters, (std::vector<std::wstring>{L"a1"}));
}

TEST_F(EditOnWindow, PasswordMasksButGivesTheRealTextAndReadOnlyTakesNoInput) {
    auto* password = new CSFQTEditCtrl(nullptr);
    password->Create(kVisible, tagRECT{150, 10, 250, 30}, host.get(), 2, true);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->SetWindowTextW(L"secret");
    wchar_t buffer[16];
    EXPECT_EQ(password->GetWindowTextW(buffer, 16), 6);
    EXPECT_EQ(std::wstring(buffer), L"secret");
    // The real text comes back from GetWindowTextW, while what is displayed is masked.
    EXPECT_NE(password->displayText(), QStringLiteral("secret"));

    edit->EnableWindow(0);
    EXPECT_FALSE(edit->isEnabled());
    // SetReadOnly also enables the edit again: after EnableWindow(0), the edit is enabled yet
    // read-only, so it takes focus but ignores typing.
    edit->SetReadOnly(1);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    edit->setFocus();
    ASSERT_TRUE(ProcessEventsUntil([&] { return edit->hasFocus(); }));
    QTest::keyClicks(edit, "zz");
    EXPECT_TRUE(edit->text().isEmpty());
    // Clearing read-only lets typing through while the focus stays.
    edit->SetReadOnly(0);
    QTest::keyClicks(edit, "zz");
    EXPECT_EQ(edit->text(), QStringLiteral("zz"));
}

TEST(EditCtrl, SkinImageIsTheTextBackground) {
    auto app = MakeOffscreenApp();
    SkinFolder skin;
    skin.AddSolid(QStringLiteral("edit_bg.png"), 8, 8, QColor(20, 160, 40));
    QWidget host;
    auto* edit = new CSFQTEditCtrl(nullptr);
    edit->Create(kVisible, tagRECT{0, 0, 120, 24}, &host, 1, false);
    // The image name is looked up in the skin folder, and the 8 by 8 image is drawn over the whole
    // edit, so the green shows both near the corner and at x 100.
    EXPECT_EQ(edit->SetSkin(L"edit_bg.png"), 1);
    host.resize(130, 30);
    host.show();
    const QImage image = GrabImage(edit);
    EXPECT_EQ(image.pixelColor(100, 12), QColor(20, 160, 40));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(20, 160, 40));

    // A missing image is no crash: the edit just has no picture behind its text.
    EXPECT_EQ(edit->SetSkin(L"missing.png"), 1);
    EXPECT_NE(GrabImage(edit).pixelColor(100, 12), QColor(20, 160, 40));
}

}  // namespace
