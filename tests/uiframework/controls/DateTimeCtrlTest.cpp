/*
 * Tests the Qt date-time edit wrapper in its three kinds: 0 shows a date, 1 a time with seconds
 * and 2 hours and minutes. It checks how _SF_SYSTEMTIME records are converted to and from the
 * shown text, and that every value change is reported with the control id. It also covers how a
 * date range limits the value, keyboard and spin-button input, and the style sheet built from a
 * skin. The fixture holds the application, a recording sink and a top widget, and Make creates a
 * shown control with id 12 in top.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "support/SFQTHelpers.h"
#include "controls/CSFQTDateTimeCtrl.h"
#include "uiframework/QtTestApp.h"

namespace {

// Flattens one notification to ints with a defaulted ==, so a test compares the id and all six
// fields in one expectation.
struct Change {
    int id;
    int year, month, day, hour, minute, second;
    bool operator==(const Change&) const = default;
};

class DateTimeSink : public ISFDateTimeCtrlEvent {
public:
    std::vector<Change> changes;
    // The id is stored as int, so the id a control reports before it is created compares as -1.
    void DTN_DateTimeChange(UINT id, _SF_SYSTEMTIME t) override {
        changes.push_back(Change{static_cast<int>(id), t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond});
    }
};

// Every field not set here, including wDayOfWeek and wMilliseconds, stays zero, and the time
// defaults to midnight.
_SF_SYSTEMTIME Record(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    _SF_SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
}

class DateTimeFixture : public ::testing::Test {
protected:
    // A control of the kind, created in the shown window with id 12.
    CSFQTDateTimeCtrl* Make(int kind) {
        // Style 0 leaves the control hidden, so ShowWindow makes it visible.
        auto* edit = new CSFQTDateTimeCtrl(&sink, kind);
        edit->Create(0, tagRECT{10, 10, 150, 40}, &top, 12);
        edit->ShowWindow(1);
        return edit;
    }
    // Reads the text that the edit's inner QLineEdit displays.
    std::string Shown(CSFQTDateTimeCtrl* edit) { return edit->findChild<QLineEdit*>()->text().toStdString(); }

    // Declared first so the application is destroyed after top and the controls it owns.
    std::unique_ptr<QApplication> app = MakeOffscreenApp();
    DateTimeSink sink;  // outlives the controls
    QWidget top;
};

TEST_F(DateTimeFixture, EachKindShowsAndReturnsTheValueSet) {
    top.resize(200, 100);
    top.show();
    CSFQTDateTimeCtrl* date = Make(0);
    CSFQTDateTimeCtrl* seconds = Make(1);
    CSFQTDateTimeCtrl* minutes = Make(2);
    // Create's width is right minus left: 150 - 10 = 140.
    EXPECT_EQ(date->geometry(), QRect(10, 10, 140, 30));

    // The leap day 2024-02-29 is accepted.
    _SF_SYSTEMTIME day = Record(2024, 2, 29);
    EXPECT_EQ(date->SetDate(&day), 1);
    EXPECT_EQ(Shown(date), "2024-02-29");
    // Only the time fields matter to a time kind, and each is shown with two digits.
    _SF_SYSTEMTIME time = Record(0, 0, 0, 7, 5, 9);
    EXPECT_EQ(seconds->SetTime(&time), 1);
    EXPECT_EQ(Shown(seconds), "07:05:09");
    EXPECT_EQ(minutes->SetTime(&time), 1);
    EXPECT_EQ(Shown(minutes), "07:05");

    // Each read fills its own fields only.
    _SF_SYSTEMTIME out = Record(1, 1, 1, 21, 22, 23);
    // These sentinel values show whether a read writes fields it does not own.
    out.wDayOfWeek = 6;
    out.wMilliseconds = 999;
    EXPECT_EQ(date->GetDate(&out), 1);
    EXPECT_EQ(out.wYear, 2024);
    EXPECT_EQ(out.wMonth, 2);
    EXPECT_EQ(out.wDay, 29);
    EXPECT_EQ(out.wHour, 21);
    EXPECT_EQ(out.wMinute, 22);
    EXPECT_EQ(out.wSecond, 23);
    EXPECT_EQ(out.wDayOfWeek, 6);
    EXPECT_EQ(out.wMilliseconds, 999);
    EXPECT_EQ(seconds->GetTime(&out), 1);
    EXPECT_EQ(out.wHour, 7);
    EXPECT_EQ(out.wMinute, 5);
    EXPECT_EQ(out.wSecond, 9);
    // The year is still 2024 from the date read, because GetTime writes only hour, minute and
    // second.
    EXPECT_EQ(out.wYear, 2024);

    // Invalid values are refused and leave the value as it was.
    _SF_SYSTEMTIME bad = Record(2023, 2, 30, 25, 0, 0);
    date->SetDate(&bad);
    seconds->SetTime(&bad);
    EXPECT_EQ(Shown(date), "2024-02-29");
    EXPECT_EQ(Shown(seconds), "07:05:09");

    tagRECT own{};
    // The window rectangle starts at 0,0 and its edges are inclusive: a 140 by 30 control gives
    // right 139 and bottom 29.
    date->GetWindowRect(&own);
    EXPECT_EQ((std::vector<int>{own.left, own.top, own.right, own.bottom}), (std::vector<int>{0, 0, 139, 29}));
    tagRECT moved{1, 2, 100, 31};
    // MoveWindow is inclusive too: width 100 - 1 + 1 = 100 and height 31 - 2 + 1 = 30.
    date->MoveWindow(&moved);
    EXPECT_EQ(date->geometry(), QRect(1, 2, 100, 30));
}

TEST_F(DateTimeFixture, EveryChangeIsReportedWithTheControlId) {
    // Not yet created and so without a parent, the control is owned by the unique_ptr until Create
    // makes top its owner.
    auto owned = std::make_unique<CSFQTDateTimeCtrl>(&sink, 0);
    CSFQTDateTimeCtrl* edit = owned.get();
    _SF_SYSTEMTIME day = Record(2021, 6, 30);
    edit->SetDate(&day);
    ASSERT_EQ(sink.changes.size(), 1u);
    // Before Create the control reports id -1.
    EXPECT_EQ(sink.changes[0], (Change{-1, 2021, 6, 30, 0, 0, 0}));
    edit->SetDate(&day);  // the value shown already
    EXPECT_EQ(sink.changes.size(), 1u);
    edit->Create(0, tagRECT{0, 0, 100, 20}, &top, 12);
    owned.release();  // top owns it now
    day.wDay = 1;
    // Changing the day changes the value, so a second notification comes, now with the created id
    // 12.
    edit->SetDate(&day);
    ASSERT_EQ(sink.changes.size(), 2u);
    EXPECT_EQ(sink.changes[1], (Change{12, 2021, 6, 1, 0, 0, 0}));
}

TEST_F(DateTimeFixture, KeyboardAndSpinInputChangeOneField) {
    top.resize(200, 100);
    top.show();
    // Waiting for exposure lets the key and mouse events below reach the shown control.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    CSFQTDateTimeCtrl* edit = Make(1);
    _SF_SYSTEMTIME time = Record(0, 0, 0, 10, 59, 30);
    edit->SetTime(&time);
    // Clearing after SetTime leaves only the changes made by input.
    sink.changes.clear();

    // Minutes wrap within their own field: 59 goes to 00 and the hour stays.
    edit->setFocus();
    edit->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(Shown(edit), "10:00:30");
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(Shown(edit), "10:59:30");

    // Typed digits replace the selected field.
    edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(edit, "08");
    EXPECT_EQ(Shown(edit), "08:59:30");

    // The up button steps the current field.
    edit->setCurrentSection(QDateTimeEdit::SecondSection);
    // The point 4 pixels in from the top right corner falls on the up button.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, 4));
    EXPECT_EQ(Shown(edit), "08:59:31");

    const int id = 12;
    // A time-only control reports the date 2000-01-01. Only the first and last changes are
    // checked, because typing "08" may also report the hour in between.
    EXPECT_EQ(sink.changes.front(), (Change{id, 2000, 1, 1, 10, 0, 30}));
    EXPECT_EQ(sink.changes.back(), (Change{id, 2000, 1, 1, 8, 59, 31}));
    _SF_SYSTEMTIME out{};
    edit->GetTime(&out);
    EXPECT_EQ(out.wHour, 8);
    EXPECT_EQ(out.wSecond, 31);
}

TEST_F(DateTimeFixture, TheDateRangeLimitsTheValue) {
    CSFQTDateTimeCtrl* edit = Make(0);
    _SF_SYSTEMTIME day = Record(2020, 5, 17);
    edit->SetDate(&day);
    sink.changes.clear();

    // A range that excludes the value moves it into the range (the edit wraps, so a date
    // below the range lands on its last day), and that move is reported.
    _SF_SYSTEMTIME low = Record(2024, 1, 1);
    _SF_SYSTEMTIME high = Record(2024, 12, 31);
    // Going below the range, from 2020, wraps to the range's last day, 2024-12-31, and that forced
    // change is the only one reported.
    _SF_SYSTEMTIME* lowRef = &low;
    _SF_SYSTEMTIME* highRef = &high;
    edit->SetDateRange(lowRef, highRef);
    EXPECT_EQ(Shown(edit), "2024-12-31");
    ASSERT_EQ(sink.changes.size(), 1u);
    EXPECT_EQ(sink.changes[0].year, 2024);
    EXPECT_EQ(sink.changes[0].month, 12);
    EXPECT_EQ(sink.changes[0].day, 31);

    // Dates outside the range are refused, not pinned to a bound.
    _SF_SYSTEMTIME inside = Record(2024, 7, 4);
    edit->SetDate(&inside);
    for (const auto& outside : {Record(2025, 3, 1), Record(2023, 12, 31)}) {
        _SF_SYSTEMTIME copy = outside;
        // An outside date still returns 1, yet the shown value and the change count stay as they
        // were. The count of 2 covers the range move and the inside date.
        EXPECT_EQ(edit->SetDate(&copy), 1);
        EXPECT_EQ(Shown(edit), "2024-07-04");
    }
    EXPECT_EQ(sink.changes.size(), 2u);

    // Stepping the year cannot leave the range either.
    edit->setCurrentSection(QDateTimeEdit::YearSection);
    // Stepping the year up from 2024 would give 2025, which lies outside the range, so the year
    // stays.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->date().year(), 2024);
}

TEST_F(DateTimeFixture, SkinBuildsItsSheetUnlessTheOriginLookIsKept) {
    // The skin path is global state and prefixes every image URL in the sheet; it is reset at the
    // end of the test so that later tests do not see it.
    SFQTSetSkinPath(L"/skin/");
    ImageDateTimeStyle style;
    for (int i = 0; i < 10; ++i) style.strings[i] = L"s" + std::to_wstring(i) + L".png";
    CSFQTDateTimeCtrl* kept = Make(0);
    kept->SetOriginStyle(1);
    // With the origin look kept, SetSkin returns 0 and sets no style sheet.
    EXPECT_EQ(kept->SetSkin(&style), 0);
    EXPECT_TRUE(kept->styleSheet().isEmpty());

    CSFQTDateTimeCtrl* skinned = Make(0);
    EXPECT_EQ(skinned->SetSkin(&style), 1);
    // The sheet uses style strings by index. s1 is the frame, s6 and s8 and s9 are the up button's
    // normal and hover, pressed and disabled images, and s2 and s4 and s5 the same for the down
    // button. s0, s3 and s7 appear nowhere.
    EXPECT_EQ(skinned->styleSheet().toStdString(),
              "QDateTimeEdit { padding: 0 8px; border-image: url(/skin/s1.png);}"
              "QDateTimeEdit::up-button {width: 21px; border-image: url(/skin/s6.png);}"
              "QDateTimeEdit::up-button:hover {border-image: url(/skin/s6.png);}"
              "QDateTimeEdit::up-button:pressed {border-image: url(/skin/s8.png);}"
              "QDateTimeEdit::up-button:disabled {border-image: url(/skin/s9.png);}"
              "QDateTimeEdit::down-button {width: 21px; border-image: url(/skin/s2.png);}"
              "QDateTimeEdit::down-button:hover {border-image: url(/skin/s2.png);}"
              "QDateTimeEdit::down-button:pressed {border-image: url(/skin/s4.png);}"
              "QDateTimeEdit::down-button:disabled {border-image: url(/skin/s5.png);}");
    SFQTSetSkinPath(L"");
    skinned->EnableWindow(0);
    EXPECT_FALSE(skinned->isEnabled());
}

}  // namespace
