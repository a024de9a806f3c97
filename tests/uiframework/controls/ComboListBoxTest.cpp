/*
 * Exercises the Qt combo box and list box wrappers through their index-based interface: adding,
 * selecting, deleting and copying entries, how user input reaches the event sinks, and how an
 * image skin is painted for each popup state. The fixture builds one combo box with id 31 inside a
 * top widget and hands it a recording sink. Each test drives the box by direct calls or by
 * synthesized Qt mouse and wheel events, then checks the return codes and what the sink recorded.
 * The list box tests build their own widgets and sinks in the same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "controls/CSFQTComboBox.h"
#include "controls/CSFQTListBox.h"
#include "uiframework/QtTestApp.h"
#include "QtTestWait.h"
#include "uiframework/SkinFolder.h"

namespace {

// Window style given to Create so that the control is shown along with its parent.
constexpr DWORD kVisible = 0x10000000;

// Keeps every SelectChanged as a (control id, index) pair in arrival order, so a test can check
// both whether a notification came and how many came.
class ComboSink : public ISFComboBoxEvent {
public:
    std::vector<std::pair<int, int>> selections;
    void SelectChanged(int id, int index) override { selections.emplace_back(id, index); }
};

// Logs each mouse callback by name in arrival order, so a test can check the order of down and up.
class ListSink : public ISFListBoxEvent {
public:
    std::vector<std::string> calls;
    void LISTBOX_OnLButtonDown() override { calls.push_back("down"); }
    void LISTBOX_OnLButtonUp() override { calls.push_back("up"); }
    void LISTBOX_OnMouseMove() override { calls.push_back("move"); }
};

std::wstring Entry(const CSFComboBox& combo, int index) {
    wchar_t buffer[64];
    return combo.GetLBText(index, buffer, 64) < 0 ? L"<none>" : std::wstring(buffer);
}

class ComboFixture : public ::testing::Test {
protected:
    // Create's rectangle is given by its edges, and the width is right minus left: {10,10,160,40}
    // gives a 150 by 30 geometry. An ASSERT here stops the test before a null box is used.
    void SetUp() override {
        combo = new CSFQTComboBox(&sink);
        ASSERT_EQ(combo->Create(kVisible, tagRECT{10, 10, 160, 40}, &top, 31), 1);
        top.resize(300, 200);
    }

    // Declared first so that it is built before the widgets and destroyed after them; top is
    // destroyed before sink and takes the combo with it.
    std::unique_ptr<QApplication> app = MakeOffscreenApp();
    ComboSink sink;  // outlives the combo box
    QWidget top;
    CSFQTComboBox* combo = nullptr;  // owned by top
};

// No call in this test may reach the sink: the check at its end requires an empty selection log.
TEST_F(ComboFixture, ProgrammaticChangesAreSilent) {
    EXPECT_EQ(combo->geometry(), QRect(10, 10, 150, 30));
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->AddString(L"first"), 0);
    EXPECT_EQ(combo->GetCurSel(), 0);  // the first entry becomes current
    EXPECT_EQ(combo->AddString(L"zweite Größe"), 1);
    EXPECT_EQ(combo->AddString(L"第三"), 2);
    EXPECT_EQ(combo->GetCount(), 3);
    // The 25-pixel icon height sets the row height that the popup-direction check in the skin test
    // depends on.
    EXPECT_EQ(combo->iconSize(), QSize(1, 25));

    // An index past the end and -1 are both refused with -1, and neither clears the current entry,
    // which stays 0.
    EXPECT_EQ(combo->SetCurSel(5), -1);
    EXPECT_EQ(combo->SetCurSel(-1), -1);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->SetCurSel(2), 2);
    EXPECT_EQ(Entry(*combo, 2), L"第三");
    EXPECT_EQ(Entry(*combo, 1), L"zweite Größe");

    // Cast to UINT, -1 becomes the largest unsigned value and is refused like index 3, which
    // equals the count.
    EXPECT_EQ(combo->DeleteString(static_cast<UINT>(-1)), -1);
    EXPECT_EQ(combo->DeleteString(3), -1);
    EXPECT_EQ(combo->GetCount(), 3);
    // The result 2 is both the removed index and the number of entries left.
    EXPECT_EQ(combo->DeleteString(2), 2);  // removes the current entry
    EXPECT_EQ(Entry(*combo, 0), L"first");
    // After the deletion index 2 is past the two remaining entries, so the copy fails.
    EXPECT_EQ(Entry(*combo, 2), L"<none>");

    combo->ResetContent();
    EXPECT_EQ(combo->GetCount(), 0);
    EXPECT_EQ(combo->GetCurSel(), -1);
    combo->AddString(L"a");
    combo->AddString(L"b");
    combo->SetCurSel(1);
    // Clear empties the box like ResetContent, even with a current entry set.
    combo->Clear();
    EXPECT_EQ(combo->GetCount(), 0);
    EXPECT_TRUE(sink.selections.empty());
}

// A buffer of size 4 takes three characters plus the terminator; the result is still the full
// length, 6, so a caller can tell the text was cut. A null buffer of size 0 asks only for the
// length.
TEST_F(ComboFixture, EntryTextCopiesAreBounded) {
    combo->AddString(L"abcdef");
    wchar_t buffer[6] = {L'#', L'#', L'#', L'#', L'#', L'#'};
    EXPECT_EQ(combo->GetLBText(0, buffer, 4), 6);  // cut: the full length tells
    EXPECT_EQ(std::wstring(buffer), L"abc");
    // The sentinel just past the given size shows that nothing was written beyond it.
    EXPECT_EQ(buffer[4], L'#');
    EXPECT_EQ(combo->GetLBText(0, nullptr, 0), 6);
    EXPECT_EQ(combo->GetLBText(1, buffer, 6), -1);
    EXPECT_EQ(combo->GetLBText(-1, buffer, 6), -1);
}

// A click on row 2 of the open popup must make it current and produce exactly one notification,
// carrying the box id 31.
TEST_F(ComboFixture, AChoiceInThePopupIsReportedOnce) {
    for (const wchar_t* text : {L"one", L"two", L"three"}) combo->AddString(text);
    top.show();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // Showing and hiding the popup are waited for through the event loop instead of being checked
    // right away.
    ASSERT_TRUE(ProcessEventsUntil([&] { return list->isVisible(); }));
    const QPoint at = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !list->isVisible(); }));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(sink.selections, (std::vector<std::pair<int, int>>{{31, 2}}));
}

// QComboBox by default steps its current item on the wheel; here three wheel notches must leave
// entry 0 current and produce no notification.
TEST_F(ComboFixture, TheWheelNeverChangesTheSelection) {
    for (const wchar_t* text : {L"one", L"two", L"three"}) combo->AddString(text);
    top.show();
    for (int delta : {-120, 120, -120}) {
        // The pixel delta stays empty and only the vertical angle delta of plus or minus 120 is
        // set; the last argument says the scroll is not inverted.
        QWheelEvent wheel(QPointF(20, 10), combo->mapToGlobal(QPointF(20, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(combo, &wheel);
    }
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(sink.selections.empty());
}

// One image whose pieces are solid colours: normal red, popup downwards green, popup
// upwards blue. A rectangle x,y,w,h cuts w + 1 by h + 1 pixels.
ImageComboBoxStyle WriteComboSkin(SkinFolder& skin) {
    // A 30 by 10 image whose columns 0 to 9 are red, 10 to 19 green and 20 onwards blue. Each
    // rectangle "x,0,9,9" covers exactly ten columns and so takes exactly one colour.
    skin.AddPainted(QStringLiteral("combo.png"), 30, 10, [](int x, int) {
        return x < 10 ? QColor(255, 0, 0) : x < 20 ? QColor(0, 255, 0) : QColor(0, 0, 255);
    });
    ImageComboBoxStyle style;
    style.image = L"combo.png";
    style.pieceRects[0] = L"0,0,9,9";
    style.pieceRects[2] = L"10,0,9,9";
    style.pieceRects[3] = L"20,0,9,9";
    // Only the normal piece is stretched; the other pieces keep the default mode.
    style.pieceModes[0] = L"stretch";
    return style;
}

TEST_F(ComboFixture, DrawsTheSkinPieceForItsStateAndTheTextLeftOfTheArrowZone) {
    SkinFolder skin;
    ImageComboBoxStyle style = WriteComboSkin(skin);
    // Twenty entries exceed the popup's default limit of ten visible rows, so the popup is ten
    // rows tall, 250 pixels.
    for (int i = 0; i < 20; ++i) combo->AddString(L"MMMMMMMM");
    EXPECT_EQ(combo->SetSkin(&style), 1);
    EXPECT_TRUE(combo->styleSheet().startsWith(QStringLiteral("QComboBox {subcontrol-position: bottom;}")));
    top.show();
    QImage image = GrabImage(combo);
    if (qEnvironmentVariableIsSet("SF_KEEP_GRABS")) image.save(QStringLiteral("/tmp/combo.png"));
    // (2,2) lies inside the stretched normal piece, which is pure red.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(145, 15), QColor(255, 0, 0));  // the arrow zone holds no text
    // The background is pure red, with red at 255, so any pixel whose red falls below 100 in the
    // left 120 columns belongs to drawn text.
    int dark = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 30; ++y) dark += image.pixelColor(x, y).red() < 100;
    EXPECT_GT(dark, 20);  // the current entry's text

    // Near the top of the screen the popup opens downwards.
    combo->showPopup();
    ASSERT_TRUE(ProcessEventsUntil([&] { return combo->view()->isVisible(); }));
    EXPECT_EQ(combo->PaintedPiece(), CSFQTComboBox::PopupDown);
    EXPECT_EQ(GrabImage(combo).pixelColor(2, 2), QColor(0, 255, 0));
    combo->hidePopup();
    // Hiding the popup returns the painted piece to Normal at once, with no event loop pass
    // needed.
    EXPECT_EQ(combo->PaintedPiece(), CSFQTComboBox::Normal);

    // Near the bottom, ten rows of 25 pixels do not fit below it: the upward piece.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The combo sits 10 pixels inside top, so its top edge lands about 90 pixels above the bottom
    // of the screen, too little room for 250 pixels of rows.
    top.move(0, screen.bottom() - 100);
    // Moving a window takes effect through the event loop, so the test waits until the combo's
    // global position is actually near the bottom.
    ASSERT_TRUE(ProcessEventsUntil([&] { return combo->mapToGlobal(QPoint(0, 0)).y() > screen.bottom() - 300; }));
    combo->showPopup();
    ASSERT_TRUE(ProcessEventsUntil([&] { return combo->view()->isVisible(); }));
    EXPECT_EQ(combo->PaintedPiece(), CSFQTComboBox::PopupUp);
    EXPECT_EQ(GrabImage(combo).pixelColor(2, 2), QColor(0, 0, 255));
    combo->hidePopup();
}

TEST_F(ComboFixture, PlainStyleRefusesTheSkinAndAMissingImageDrawsOnlyText) {
    SkinFolder skin;
    ImageComboBoxStyle style = WriteComboSkin(skin);
    // A null style is refused with 0.
    EXPECT_EQ(combo->SetSkin(nullptr), 0);
    // With the origin style kept, SetSkin refuses even a valid style, and no piece is painted at
    // all, which PaintedPiece reports as -1.
    combo->SetOriginStyle(1);
    EXPECT_EQ(combo->SetSkin(&style), 0);
    EXPECT_EQ(combo->PaintedPiece(), -1);
    combo->SetOriginStyle(0);
    style.image = L"missing.png";
    // An image that does not exist is still accepted, but the red piece is not drawn.
    EXPECT_EQ(combo->SetSkin(&style), 1);
    combo->AddString(L"text");
    top.show();
    const QImage image = GrabImage(combo);
    EXPECT_NE(image.pixelColor(2, 2), QColor(255, 0, 0));
}

// The list box follows the combo's index rules, with two differences in DeleteString. A bad index
// returns the unchanged count, 3, and a valid delete returns the count left, 2. A copy into a
// buffer of size 3 keeps "al" and returns the full length, 5.
TEST(ListBox, EntriesByIndexAndBoundedCopies) {
    auto app = MakeOffscreenApp();
    QWidget top;
    // Created with no sink; after Create top owns it.
    auto* list = new CSFQTListBox(nullptr);
    ASSERT_EQ(list->Create(kVisible, tagRECT{0, 0, 100, 80}, &top, 3), 1);
    EXPECT_EQ(list->SetSkin(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->AddString(L"alpha"), 0);
    EXPECT_EQ(list->AddString(L"βeta"), 1);
    EXPECT_EQ(list->AddString(L"gamma"), 2);
    EXPECT_EQ(list->GetCount(), 3);
    wchar_t buffer[8] = {};
    EXPECT_EQ(list->GetText(1, buffer, 8), 4);
    EXPECT_EQ(std::wstring(buffer), L"βeta");
    EXPECT_EQ(list->GetText(0, buffer, 3), 5);
    EXPECT_EQ(std::wstring(buffer), L"al");
    EXPECT_EQ(list->GetText(3, buffer, 8), -1);
    EXPECT_EQ(list->SetCurSel(7), -1);
    EXPECT_EQ(list->SetCurSel(2), 2);
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(list->DeleteString(static_cast<UINT>(-1)), 3);
    EXPECT_EQ(list->DeleteString(0), 2);
    // Deleting index 0 shifts the remaining entries down, so "βeta" is now at index 0.
    list->GetText(0, buffer, 8);
    EXPECT_EQ(std::wstring(buffer), L"βeta");
    // Unlike Create, MoveWindow counts its edges inclusively: {0,0,49,29} gives 50 by 30.
    tagRECT r{0, 0, 49, 29};
    list->MoveWindow(&r);
    EXPECT_EQ(list->size(), QSize(50, 30));
}

TEST(ListBox, TheMouseGoesToTheSinkAndSelectsNothing) {
    auto app = MakeOffscreenApp();
    // Declared before top, so it is destroyed after the list that calls it.
    ListSink sink;  // outlives the list
    QWidget top;
    auto* list = new CSFQTListBox(&sink);
    list->Create(kVisible, tagRECT{0, 0, 120, 100}, &top, 3);
    list->AddString(L"one");
    list->AddString(L"two");
    top.show();
    // Taking the focus may make the first row current; the click itself must change nothing.
    list->setFocus();
    QCoreApplication::processEvents();
    const int before = list->GetCurSel();
    const auto selectedBefore = list->selectedItems();
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Any move notifications come after down and up, so the test checks only the first two
    // entries.
    QTest::mouseMove(list->viewport(), at + QPoint(1, 1));
    EXPECT_EQ(list->GetCurSel(), before);
    EXPECT_NE(list->GetCurSel(), 1);
    EXPECT_EQ(list->selectedItems(), selectedBefore);
    EXPECT_FALSE(list->item(1)->isSelected());
    // At least down and up must have arrived; further move entries are allowed.
    ASSERT_GE(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[0], "down");
    EXPECT_EQ(sink.calls[1], "up");
}

}  // namespace
