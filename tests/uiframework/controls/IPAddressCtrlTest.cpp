/*
 * Tests an IP address control made of four edit fields and three dot labels inside a read-only
 * parent edit. The fixture creates the control as a child of a top-level window and waits until
 * that window is active, so key clicks reach whichever field has the focus. The tests cover the
 * layout, typing, and the focus moving between fields. They also cover the range filter in each
 * field, reading and writing the address as one 32-bit value or as four bytes, blank fields, the
 * disabled style, and calls made before Create.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include "controls/CSFQTIPAddressCtrl.h"
#include "uiframework/QtTestApp.h"

namespace {

constexpr DWORD kVisible = 0x10000000;

class IPFixture : public ::testing::Test {
protected:
    void SetUp() override {
        top.resize(300, 100);
        ip = new CSFQTIPAddressCtrl(nullptr);
        // Create takes left, top, right, bottom, so {10, 10, 140, 40} gives the 130x30 geometry
        // checked below; 1 means success, and top becomes the owner.
        ASSERT_EQ(ip->Create(kVisible, tagRECT{10, 10, 140, 40}, &top, 21), 1);
        top.show();
        top.activateWindow();
        // Type sends keys to top.focusWidget(), which can be null until the window is active, so
        // without this wait its ASSERT would fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    }

    // Types each character into whichever field holds the focus at that moment.
    void Type(const QString& text) {
        for (const QChar ch : text) {
            QWidget* target = top.focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, ch.toLatin1());
        }
    }
    std::vector<QString> Fields() const {
        return {ip->Field(0)->text(), ip->Field(1)->text(), ip->Field(2)->text(), ip->Field(3)->text()};
    }
    // Returns the index of the field that holds the focus, or -1 when the focus is elsewhere.
    int FocusedField() const {
        for (int k = 0; k < 4; ++k) {
            if (top.focusWidget() == ip->Field(k)) return k;
        }
        return -1;
    }

    // Declared before top so the application exists when the widget is built, and, as members are
    // destroyed in reverse order, it is destroyed after the widget.
    std::unique_ptr<QApplication> app = MakeOffscreenApp();
    QWidget top;
    CSFQTIPAddressCtrl* ip = nullptr;  // owned by top
};

TEST_F(IPFixture, FieldsAndDotsAreLaidOutAcrossTheFrame) {
    EXPECT_EQ(ip->geometry(), QRect(10, 10, 130, 30));
    EXPECT_TRUE(ip->isReadOnly());
    EXPECT_EQ(ip->objectName(), "ParentEdit");
    // Each field is (130 - 2 - 3*4) / 4 = 29 wide, so fields start every 29 + 4 = 33 pixels from x
    // = 2, and each dot starts at its left field's end (2 + 29 = 31).
    const int fieldX[] = {2, 35, 68, 101};
    const int dotX[] = {31, 64, 97};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ip->Field(k)->geometry(), QRect(fieldX[k], 1, 29, 28)) << k;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(ip->Dot(k)->geometry(), QRect(dotX[k], 1, 4, 28)) << k;
        EXPECT_EQ(ip->Dot(k)->text(), ".");
    }
    EXPECT_EQ(ip->Field(0)->alignment(), Qt::AlignCenter);
    EXPECT_EQ(FocusedField(), 0);
    // At a width of 54 the same rule gives (54 - 14) / 4 = 10 per field, so field 3 starts at 2 +
    // 3*14 = 44, and the height shrinks to 20 - 2 = 18.
    tagRECT moved{0, 0, 54, 20};
    ip->MoveWindow(&moved);
    EXPECT_EQ(ip->Field(3)->geometry(), QRect(2 + 3 * 14, 1, 10, 18));
}

TEST_F(IPFixture, TypingAnAddressFillsTheFourFields) {
    Type("192.168.1.10");
    EXPECT_EQ(Fields(), (std::vector<QString>{"192", "168", "1", "10"}));
    DWORD address = 0;
    EXPECT_EQ(ip->GetAddress(address), 0);
    EXPECT_EQ(address, 0xC0A8010Au);
    BYTE b[4] = {0, 0, 0, 0};
    EXPECT_EQ(ip->GetAddress(b[0], b[1], b[2], b[3]), 0);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{192, 168, 1, 10}));
    // Typing stops in the last field, because no next field exists to take the focus.
    EXPECT_EQ(FocusedField(), 3);
}

TEST_F(IPFixture, TheFocusMovesOnThreeDigitsAndOnADot) {
    Type("192");
    EXPECT_EQ(FocusedField(), 1);
    Type(".");  // a dot in an empty field does nothing
    EXPECT_EQ(FocusedField(), 1);
    EXPECT_EQ(ip->Field(1)->text(), "");
    // A dot after text moves the focus on even when the field holds fewer than three digits.
    Type("25.");
    EXPECT_EQ(FocusedField(), 2);
    EXPECT_EQ(ip->Field(1)->text(), "25");

    // Backspace in an empty field goes back to the end of the previous one, deleting nothing.
    QTest::keyClick(ip->Field(2), Qt::Key_Backspace);
    EXPECT_EQ(FocusedField(), 1);
    EXPECT_EQ(ip->Field(1)->text(), "25");
    // The cursor lands at the end of the previous field's text, here position 2 after "25".
    EXPECT_EQ(ip->Field(1)->cursorPosition(), 2);

    // The arrows cross to the neighbour at either end of the text.
    QTest::keyClick(ip->Field(1), Qt::Key_Right);
    EXPECT_EQ(FocusedField(), 2);
    // Right at the end of the text crosses to the next field and puts the cursor at its start.
    EXPECT_EQ(ip->Field(2)->cursorPosition(), 0);
    QTest::keyClick(ip->Field(2), Qt::Key_Left);
    EXPECT_EQ(FocusedField(), 1);
    // Crossing back with Left also lands at the end (position 2), so this second Left only steps
    // the cursor to 1.
    QTest::keyClick(ip->Field(1), Qt::Key_Left);
    EXPECT_EQ(FocusedField(), 1);  // cursor still inside the text
    EXPECT_EQ(ip->Field(1)->cursorPosition(), 1);
    ip->Field(0)->setFocus();
    ip->Field(0)->setCursorPosition(0);
    QTest::keyClick(ip->Field(0), Qt::Key_Left);
    EXPECT_EQ(FocusedField(), 0);  // the first field has no previous one
}

TEST_F(IPFixture, FieldsTakeOnlyTheNumbersZeroTo255) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // A key is refused when it would push the value above 255 ("256" keeps "25"), follow a leading
    // zero ("01"), or add a fourth digit ("2550"). Non-digits such as "a" and "-" are dropped.
    const Case cases[] = {{"0", "0"},    {"99", "99"}, {"199", "199"}, {"249", "249"}, {"255", "255"},  {"256", "25"},
                          {"300", "30"}, {"01", "0"},  {"1a2", "12"},  {"999", "99"},  {"2550", "255"}, {"-1", "1"}};
    IPFieldItem* last = ip->Field(3);  // no next field: the focus stays
    for (const Case& c : cases) {
        // The same field is reused for every case, so it is emptied before each one.
        last->clear();
        QTest::keyClicks(last, c.typed);
        EXPECT_EQ(last->text(), c.kept) << c.typed;
    }

    // A whole address pasted into one field is refused like any other text above 255.
    last->clear();
    QGuiApplication::clipboard()->setText("192.168.1.10");
    QTest::keyClick(last, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(last->text(), "");
}

TEST_F(IPFixture, AddressesInAndOutAndBlankFields) {
    ip->SetAddress(DWORD{0xC0000201});  // 192.0.2.1
    EXPECT_EQ(Fields(), (std::vector<QString>{"192", "0", "2", "1"}));
    DWORD address = 0;
    EXPECT_EQ(ip->GetAddress(address), 0);
    EXPECT_EQ(address, 0xC0000201u);

    // The byte overload takes the fields in order, with the first byte first.
    ip->SetAddress(BYTE{10}, BYTE{0}, BYTE{255}, BYTE{7});
    EXPECT_EQ(Fields(), (std::vector<QString>{"10", "0", "255", "7"}));

    ip->ClearAddress();
    address = 123;
    // GetAddress returns the number of blank fields; with all four blank it writes 0.
    EXPECT_EQ(ip->GetAddress(address), 4);
    EXPECT_EQ(address, 0u);

    // Blank fields count, leave their bytes untouched and read as 0 in the 32-bit form.
    ip->Field(0)->setText("10");
    ip->Field(2)->setText("5");
    BYTE b[4] = {11, 22, 33, 44};
    EXPECT_EQ(ip->GetAddress(b[0], b[1], b[2], b[3]), 2);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{10, 22, 5, 44}));
    EXPECT_EQ(ip->GetAddress(address), 2);
    // Blank fields 1 and 3 read as zero bytes: 10, 0, 5, 0 pack to 0x0A000500.
    EXPECT_EQ(address, 0x0A000500u);
}

TEST_F(IPFixture, DisablingGreysFieldsAndFrame) {
    // Disabling swaps in a gray text style for every field and a disabled frame image; enabling
    // restores the exact enabled style sheets checked below.
    ip->EnableWindow(0);
    EXPECT_FALSE(ip->isEnabled());
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(ip->Field(k)->styleSheet().contains("color:gray")) << k;
    EXPECT_TRUE(ip->styleSheet().contains("bg_ipedit_dis.png"));
    ip->EnableWindow(1);
    EXPECT_TRUE(ip->isEnabled());
    EXPECT_EQ(ip->Field(0)->styleSheet(),
              "QLineEdit{border-width:0;padding-left:0;padding-right:0;border-style:outset}");
    EXPECT_EQ(ip->styleSheet(),
              "QLineEdit#ParentEdit{background:white;color:black;image: url(./Skin/bg_ipedit_nor.png);}");
    EXPECT_EQ(ip->SetSkin(), 0);
}

// The control is never created here, so each call returns without effect. GetAddress reports all
// four fields blank and writes 0.
TEST(IPAddressCtrl, AddressOperationsBeforeCreateChangeNothing) {
    auto app = MakeOffscreenApp();
    CSFQTIPAddressCtrl ip(nullptr);
    ip.SetAddress(DWORD{1});
    ip.ClearAddress();
    ip.EnableWindow(0);
    ip.MoveWindow(0, 0, 100, 20);
    DWORD address = 9;
    EXPECT_EQ(ip.GetAddress(address), 4);
    EXPECT_EQ(address, 0u);
    EXPECT_EQ(ip.Field(0), nullptr);
}

}  // namespace
