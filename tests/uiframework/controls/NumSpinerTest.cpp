/*
 * Tests the numeric spinner control. The fixture creates it inside a 200 x 100 top widget with id
 * 44 and points it at a sink that records every change notification; Take drains the sink so each
 * check sees only what happened since the previous one. Cases cover stepping with and without
 * wrap-around, clamping of set values and ranges, refusal of typed text past the range,
 * notifications before Create, and the style sheet built from a skin.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "support/SFQTHelpers.h"
#include "controls/CSFQTNumSpiner.h"
#include "uiframework/QtTestApp.h"

namespace {

// Keeps each (id, value) pair in call order so a test can compare the whole sequence of
// notifications at once.
class SpinSink : public ISFNumSpinerEvent {
public:
    std::vector<std::pair<int, int>> changes;  // id, value
    void OnCurrentNumChanged(UINT id, int value) override { changes.emplace_back(static_cast<int>(id), value); }
};

class SpinFixture : public ::testing::Test {
protected:
    void SetUp() override {
        top.resize(200, 100);
        spin = new CSFQTNumSpiner(&sink);
        // Create takes left, top, right, bottom and returns 1 on success; {10, 10, 110, 40}
        // becomes a 100 x 30 geometry, right minus left with no extra pixel.
        ASSERT_EQ(spin->Create(L"unused", tagRECT{10, 10, 110, 40}, &top, 44), 1);
        spin->ShowWindow(1);
        top.show();
    }
    // std::exchange hands back the collected changes and leaves the sink empty in one step.
    std::vector<std::pair<int, int>> Take() { return std::exchange(sink.changes, {}); }

    // Declared first so the application exists before any widget is built and is destroyed after
    // all of them.
    std::unique_ptr<QApplication> app = MakeOffscreenApp();
    SpinSink sink;  // outlives the spinner
    QWidget top;
    CSFQTNumSpiner* spin = nullptr;  // owned by top
};

TEST_F(SpinFixture, StepsStopOrWrapAtTheBounds) {
    EXPECT_EQ(spin->geometry(), QRect(10, 10, 100, 30));
    int low = -1;
    int high = -1;
    spin->GetRange(low, high);
    // A freshly created spinner has the range 0..99 and a step of 1.
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 99));
    EXPECT_EQ(spin->GetStep(), 1);

    spin->SetRange(1, 10);
    spin->SetStep(3);
    EXPECT_EQ(spin->GetStep(), 3);
    struct Case {
        int circle, from, direction;
        std::vector<int> after;  // the value after each of two steps
    };
    // An overshooting step lands on the bound first, and only a step taken from the bound wraps.
    // For example, in 1..10 with step 3, going up from 9 gives 12, held at 10, then 1. Without
    // circle stepping the second step stays at 10.
    const Case cases[] = {{1, 9, +1, {10, 1}}, {1, 2, -1, {1, 10}}, {0, 9, +1, {10, 10}}, {0, 2, -1, {1, 1}}};
    for (const Case& c : cases) {
        spin->SetCircleStep(c.circle);
        spin->SetCurrentNum(c.from);
        std::vector<int> seen;
        for (int i = 0; i < 2; ++i) {
            // The conditional picks the direction; its value is discarded.
            c.direction > 0 ? spin->StepUp() : spin->StepDown();
            seen.push_back(spin->GetCurrentNum());
        }
        EXPECT_EQ(seen, c.after) << "circle " << c.circle << " from " << c.from;
    }

    // The keys and the up button step too, and stop at the bound without wrapping.
    spin->SetCircleStep(0);
    spin->SetCurrentNum(9);
    // Discards the notification from SetCurrentNum so only the key and mouse changes below are
    // compared.
    Take();
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    // The point near the top right corner falls on the up button. The first Up key already moved 9
    // to 10, so the second key and this click change nothing and report nothing.
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() - 4, 4));
    EXPECT_EQ(spin->GetCurrentNum(), 10);
    EXPECT_EQ(Take(), (std::vector<std::pair<int, int>>{{44, 10}}));
    QTest::keyClick(spin, Qt::Key_Down);
    // One step of 3 down from 10.
    EXPECT_EQ(Take(), (std::vector<std::pair<int, int>>{{44, 7}}));
}

TEST_F(SpinFixture, ValuesOutsideTheRangeAreMovedIntoIt) {
    // 500 is above the default maximum of 99, so it is clamped to 99 and reported once.
    spin->SetCurrentNum(500);
    EXPECT_EQ(spin->GetCurrentNum(), 99);
    EXPECT_EQ(Take(), (std::vector<std::pair<int, int>>{{44, 99}}));
    spin->SetCurrentNum(99);  // the value shown already
    EXPECT_TRUE(Take().empty());
    // Clamped to the minimum 0; this notification is left in the sink and is the first entry
    // checked after the range change.
    spin->SetCurrentNum(-5);
    EXPECT_EQ(spin->GetCurrentNum(), 0);

    // A range change that moves the value reports it; a maximum below the minimum is raised.
    spin->SetRange(20, 10);
    int low = 0;
    int high = 0;
    spin->GetRange(low, high);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(20, 20));
    EXPECT_EQ(spin->GetCurrentNum(), 20);
    // The first pair comes from the clamp to 0, the second from the range change pushing 0 up to
    // 20.
    EXPECT_EQ(Take(), (std::vector<std::pair<int, int>>{{44, 0}, {44, 20}}));
}

TEST_F(SpinFixture, TypedValuesOutsideTheRangeAreRefused) {
    // The spinner's text field is its child QLineEdit.
    QLineEdit* text = spin->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    spin->setFocus();
    // Selecting everything makes the typed digits replace the shown value rather than append to
    // it.
    text->selectAll();
    QTest::keyClicks(spin, "500");  // the last digit would pass 99
    EXPECT_EQ(text->text(), "50");
    EXPECT_EQ(spin->GetCurrentNum(), 50);
    // Each accepted keystroke reports: "5" gives 5, "50" gives 50, and the rejected "0" adds
    // nothing.
    EXPECT_EQ(Take(), (std::vector<std::pair<int, int>>{{44, 5}, {44, 50}}));

    // Below the minimum the text may be a start, but the value does not follow it.
    spin->SetRange(10, 99);
    text->selectAll();
    QTest::keyClicks(spin, "5");
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(spin->GetCurrentNum(), 50);
    // The loop passes whether or not anything was reported; it only requires that no report
    // carries a value other than 50.
    for (const auto& change : Take()) EXPECT_EQ(change.second, 50);
    // Characters that are not digits leave the value unchanged.
    QTest::keyClicks(spin, "x-");
    EXPECT_EQ(spin->GetCurrentNum(), 50);
}

// Before Create no id has been given, so the notification carries -1.
TEST(NumSpiner, AChangeBeforeCreateCarriesIdMinusOne) {
    auto app = MakeOffscreenApp();
    SpinSink sink;
    CSFQTNumSpiner spin(&sink);
    spin.SetCurrentNum(3);
    EXPECT_EQ(sink.changes, (std::vector<std::pair<int, int>>{{-1, 3}}));
    // Without a sink the value still changes; only the notification is dropped.
    CSFQTNumSpiner silent(nullptr);
    silent.SetCurrentNum(3);  // no sink: nothing to call
    EXPECT_EQ(silent.GetCurrentNum(), 3);
}

// SetOriginStyle(1) makes SetSkin return 0 and leave the style sheet empty. Otherwise each image
// name is joined to the skin path: entry 0 frames the box, 8, 10 and 11 skin the up button, and 1,
// 3 and 4 skin the down button. The normal entry is reused for hover.
TEST(NumSpiner, SkinBuildsItsSheetUnlessTheOriginLookIsKept) {
    auto app = MakeOffscreenApp();
    SFQTSetSkinPath(L"/skin/");
    ImageNumSpinerStyle style;
    for (int i = 0; i < 12; ++i) style.strings[i] = L"n" + std::to_wstring(i) + L".png";
    CSFQTNumSpiner kept(nullptr);
    kept.SetOriginStyle(1);
    EXPECT_EQ(kept.SetSkin(&style), 0);
    EXPECT_TRUE(kept.styleSheet().isEmpty());
    CSFQTNumSpiner skinned(nullptr);
    EXPECT_EQ(skinned.SetSkin(&style), 1);
    EXPECT_EQ(skinned.styleSheet().toStdString(),
              "QSpinBox { padding: 0 8px; border-image: url(/skin/n0.png);}"
              "QSpinBox::up-button {width: 21px; border-image: url(/skin/n8.png);}"
              "QSpinBox::up-button:hover {border-image: url(/skin/n8.png);}"
              "QSpinBox::up-button:pressed {border-image: url(/skin/n10.png);}"
              "QSpinBox::up-button:disabled {border-image: url(/skin/n11.png);}"
              "QSpinBox::down-button {width: 21px; border-image: url(/skin/n1.png);}"
              "QSpinBox::down-button:hover {border-image: url(/skin/n1.png);}"
              "QSpinBox::down-button:pressed {border-image: url(/skin/n3.png);}"
              "QSpinBox::down-button:disabled {border-image: url(/skin/n4.png);}");
    // Resets the process-wide skin path so later tests do not build paths under /skin/.
    SFQTSetSkinPath(L"");
}

}  // namespace
