/*
 * Tests CSFQTButton inside a shown parent dialog: which skin image draws in each visual state, and
 * the order in which a click reaches the button's sink and the parent's message map. It also
 * covers silence when disabled, text copying and the fade animation. Each state image is an 8 x 8
 * solid PNG of its own colour, so one grabbed pixel shows which image drew. ButtonSink and
 * ParentSink both append to the fixture's m_log through g_log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QPropertyAnimation>

#include "controls/CSFQTButton.h"
#include "windows/CSFQTDialog.h"
#include "uiframework/SkinTestSupport.h"

namespace {

// One log for the button's sink and the parent window's message map, to see the order.
std::vector<std::string>* g_log = nullptr;

class ButtonSink : public ISFButtonEvent {
public:
    void BTN_OnLButtonDown(int id, UINT, tagPOINT) override { Add("down", id); }
    void BTN_OnLButtonUp(int id, UINT, tagPOINT) override { Add("up", id); }
    void BTN_OnClicked(int id) override { Add("clicked", id); }
    void BTN_OnMouseMove(int id, UINT, tagPOINT) override { Add("move", id); }
    void BTN_OnMouseLeave(int id, UINT, LONG) override { Add("leave", id); }
    // Valid only between SetUp and TearDown, which set and clear g_log.
    static void Add(const char* what, int id) { g_log->push_back(std::string(what) + std::to_string(id)); }
};

class ParentSink : public ISFDialogEvent {
public:
    const SF_MSGMAP* GetSFMessageMap() const override {
        static const SF_MSGMAP_ENTRY entries[] = {
            SFMsgMapEntry<&ParentSink::OnButton>(273, 0, 40, 49),
            SFMsgMapEnd(),
        };
        // Static, so the returned pointer outlives the call.
        static const SF_MSGMAP map{entries};
        return &map;
    }
    int OnDlgInit(int) override { return 0; }
    void OnButton() { g_log->push_back("parent-map"); }
};

// These are compared exactly against grabbed pixels, so the four colours must differ.
const QColor kNormal(200, 0, 0), kHover(0, 200, 0), kPressed(0, 0, 200), kDisabled(90, 90, 90);

class ButtonTest : public SkinTest {
protected:
    void SetUp() override {
        // SkinTest::SetUp comes first because WritePng writes into the skin folder it makes.
        SkinTest::SetUp();
        g_log = &m_log;
        m_style.normal = WritePng("n.png", QSize(8, 8), kNormal);
        m_style.hover = WritePng("h.png", QSize(8, 8), kHover);
        m_style.pressed = WritePng("p.png", QSize(8, 8), kPressed);
        m_style.disabled = WritePng("d.png", QSize(8, 8), kDisabled);
        m_parent = std::make_unique<CSFQTDialog>(&m_parentSink, nullptr, Qt::WindowFlags());
        m_parent->MoveWindow(0, 0, 200, 100);
        m_parent->ShowWindow(1);
    }
    void TearDown() override {
        // The dialog is destroyed before SkinTest::TearDown destroys the application.
        m_parent.reset();
        g_log = nullptr;
        SkinTest::TearDown();
    }
    // A 60 x 24 button at (10, 10), id 42, with the four state images.
    std::unique_ptr<CSFQTButton> MakeButton(ISFButtonEvent* sink, bool withParent = true) {
        auto button = std::make_unique<CSFQTButton>(sink);
        // Left, top, right, bottom: 70 - 10 by 34 - 10 gives the 60 x 24 size checked in the first
        // test.
        const tagRECT rect{10, 10, 70, 34};
        EXPECT_EQ(button->Create(L"", 0x10000000, rect, withParent ? static_cast<QWidget*>(m_parent.get()) : nullptr,
                                 42),
                  1);
        EXPECT_EQ(button->SetSkin(&m_style), 1);
        return button;
    }
    // (30, 12) is the middle of the 60 x 24 button.
    QColor Centre(CSFQTButton& button) { return GrabImage(&button).pixelColor(30, 12); }

    std::vector<std::string> m_log;
    ImageButtonStyle m_style;
    ParentSink m_parentSink;
    std::unique_ptr<CSFQTDialog> m_parent;
};

TEST_F(ButtonTest, EachVisualStateDrawsItsSkinImage) {
    ButtonSink sink;
    auto button = MakeButton(&sink);
    EXPECT_EQ(button->size(), QSize(60, 24));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(Centre(*button), kNormal);
    Enter(button.get(), QPoint(30, 12));
    EXPECT_EQ(Centre(*button), kHover);
    Press(button.get(), QPoint(30, 12));
    const QImage pressed = GrabImage(button.get());
    KeepForInspection(pressed, "button-pressed.png");
    EXPECT_EQ(pressed.pixelColor(30, 12), kPressed);
    Release(button.get(), QPoint(30, 12));
    EXPECT_EQ(Centre(*button), kHover);  // released under the pointer
    Leave(button.get());
    EXPECT_EQ(Centre(*button), kNormal);
    // While the button is enabled, SetBtnState(3) leaves the normal image; once it is disabled,
    // the disabled image wins over SetBtnState(1).
    button->SetBtnState(3);
    EXPECT_EQ(Centre(*button), kNormal);
    button->EnableWindow(0);
    button->SetBtnState(1);
    EXPECT_EQ(Centre(*button), kDisabled);
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(ButtonTest, AClickReachesTheSinkAndThenTheParentsMessageMap) {
    ButtonSink sink;
    auto button = MakeButton(&sink);
    Click(button.get(), QPoint(30, 12));
    EXPECT_EQ(m_log, (std::vector<std::string>{"down42", "up42", "clicked42", "parent-map"}));

    m_log.clear();
    // A click from the keyboard reports only clicked and the parent map, with no down or up.
    Key(button.get(), QEvent::KeyPress, Qt::Key_Space);
    Key(button.get(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(m_log, (std::vector<std::string>{"clicked42", "parent-map"}));

    m_log.clear();
    // A right-button press changes the drawn state to pressed but reaches no sink call.
    SendMouse(button.get(), QEvent::MouseButtonPress, QPoint(30, 12), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(m_log.empty());  // no left-button report for the right button
    EXPECT_EQ(button->VisualState(), CSFQTButton::StatePressed);
}

// Without a parent the map entry is never reached; with a null sink only the parent map hears the
// click.
TEST_F(ButtonTest, ClickWithoutParentOrWithoutSink) {
    ButtonSink sink;
    auto orphan = MakeButton(&sink, false);
    Click(orphan.get(), QPoint(30, 12));
    EXPECT_EQ(m_log, (std::vector<std::string>{"down42", "up42", "clicked42"}));

    m_log.clear();
    auto silent = MakeButton(nullptr);
    Click(silent.get(), QPoint(30, 12));
    EXPECT_EQ(m_log, (std::vector<std::string>{"parent-map"}));
}

TEST_F(ButtonTest, ADisabledButtonReportsNothing) {
    ButtonSink sink;
    auto button = MakeButton(&sink);
    // Once disabled, neither the mouse nor the keyboard reaches the sink or the parent.
    button->EnableWindow(0);
    Click(button.get(), QPoint(30, 12));
    Key(button.get(), QEvent::KeyPress, Qt::Key_Space);
    Key(button.get(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ButtonTest, TextIsCopiedWithinTheCallersBuffer) {
    auto button = MakeButton(nullptr);
    button->SetWindowTextW(L"Upgrade");
    wchar_t big[16];
    // Returns the text length, 7, when the buffer has room for it.
    EXPECT_EQ(button->GetWindowTextW(big, 16), 7);
    EXPECT_EQ(std::wstring(big), L"Upgrade");
    wchar_t small[4] = {L'x', L'x', L'x', L'x'};
    // A 4-slot buffer takes 3 characters and a terminator.
    button->GetWindowTextW(small, 4);
    EXPECT_EQ(std::wstring(small), L"Upg");  // cut and terminated, never past the buffer
    // A null skin is refused with 0.
    EXPECT_EQ(button->SetSkin(nullptr), 0);
}

TEST_F(ButtonTest, FadeDipsAndComesBackAndLeavesNoAnimationBehind) {
    ButtonSink sink;
    auto button = MakeButton(&sink);
    button->EnableAnimation(1);
    Enter(button.get(), QPoint(30, 12));
    Press(button.get(), QPoint(30, 12));  // a second fade stops the first one
    float lowest = 1.0f;
    // Polls through WaitFor and keeps the lowest picTransparence seen, until no QPropertyAnimation
    // child remains. The fade must dip below 0.9 and end at 1.0.
    ASSERT_TRUE(WaitFor([&] {
        lowest = std::min(lowest, button->picTransparence());
        return button->findChildren<QPropertyAnimation*>().isEmpty();
    }));
    EXPECT_LT(lowest, 0.9f);
    EXPECT_FLOAT_EQ(button->picTransparence(), 1.0f);
}

}  // namespace
