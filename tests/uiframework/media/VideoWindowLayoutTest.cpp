/*
 * Tests CQTVideoWindowLayout, a grid of cells split by splitter segments whose whole state
 * round-trips through a slash-separated text: rows, columns, cell count, reference size, splitter
 * entries and cells, with '-' joining the entries inside the last two fields. Texts enter through
 * ParseLayout and leave through FormatLayout. The grid also changes through SetRowCount,
 * SetColumnCount, the hover-and-toggle pair, and direct edits to Splitters(). After a direct edit,
 * RebuildCells must run before Cells() and PaneCount() reflect the new flags.
 */
#include <gtest/gtest.h>

#include <set>

#include <QStringList>

#include "interfaces/SFMediaInterfaces.h"
#include "media/CQTVideoWindowLayout.h"

namespace {

// Turns FormatLayout's out-parameter into a return value so results can go straight into
// assertions.
QString Format(const CQTVideoWindowLayout& layout) {
    QString text;
    layout.FormatLayout(text);
    return text;
}

// Compares '-' joined entries as a set so their order does not matter; SkipEmptyParts makes an
// empty field an empty set.
std::set<QString> Entries(const QString& field) {
    const QStringList list = field.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    return {list.begin(), list.end()};
}

using H = CQTVideoWindowLayout;

// Runs the ten built-in layouts (values 0 to 9) through parse and format; writing the result back
// a second time must reproduce it exactly.
TEST(VideoWindowLayout, EveryBuiltInTextReadsAndIsWrittenBackEntryForEntry) {
    for (int value = 0; value < 10; ++value) {
        SCOPED_TRACE(value);
        const QString original = QString::fromLatin1(CSFVideoWindow::GetDefaultLayout(static_cast<DEFAULT_LAYOUT>(value)));
        CQTVideoWindowLayout layout(1, 1, 400, 300);
        ASSERT_EQ(layout.ParseLayout(original), 1);
        const QString written = Format(layout);
        const QStringList a = original.split(QLatin1Char('/'));
        const QStringList b = written.split(QLatin1Char('/'));
        // A formatted layout always has six fields, even when the splitter field is empty.
        ASSERT_EQ(b.size(), 6);
        // The first four fields (rows, columns, cell count, reference size) must come back as
        // written.
        for (int field = 0; field < 4; ++field) EXPECT_EQ(a[field], b[field]);
        // Splitters are written in ascending id order, cells in their own order.
        EXPECT_EQ(Entries(a[4]), Entries(b[4]));
        EXPECT_EQ(a[5], b[5]);
        // The second parse proves the formatted text is stable: formatting it again changes
        // nothing.
        CQTVideoWindowLayout again(1, 1, 400, 300);
        ASSERT_EQ(again.ParseLayout(written), 1);
        EXPECT_EQ(Format(again), written);
    }
    // A single cell with an empty splitter field survives untouched, including its exclusive
    // 400:300 corner.
    CQTVideoWindowLayout single(1, 1, 400, 300);
    single.ParseLayout(QStringLiteral("1/1/1/400:300//0:0:400:300"));
    EXPECT_EQ(Format(single), QStringLiteral("1/1/1/400:300//0:0:400:300"));
}

TEST(VideoWindowLayout, OneRowBecomesTwoAfterTheWindowFittedIt) {
    CQTVideoWindowLayout layout(1, 1, 400, 300);
    ASSERT_EQ(layout.ParseLayout(QStringLiteral("1/1/1/400:300//0:0:400:300")), 1);
    // Fitting to the 400 x 300 reference turns the cell's far corner into the inclusive 399:299.
    if (layout.SetReferenceSize(400, 300) == 0) layout.RebuildCells();
    EXPECT_EQ(Format(layout), QStringLiteral("1/1/1/400:300//0:0:399:299"));
    // A change of row count returns 1, and 300 rows of height split into 0..149 and 150..299.
    EXPECT_EQ(layout.SetRowCount(2), 1);
    EXPECT_EQ(Format(layout), QStringLiteral("2/1/2/400:300/0:1:0:145:399:154/0:0:399:149-0:150:399:299"));
    // Asking for the current count, or for zero rows, changes nothing and returns 0.
    EXPECT_EQ(layout.SetRowCount(2), 0);
    EXPECT_EQ(layout.SetRowCount(0), 0);
}

// 401 pixels over two columns gives 200 to the first (0..199), and the leftover pixel goes to the
// last (200..400).
TEST(VideoWindowLayout, MergesFollowTheFlagsAndTheRemainderGoesToTheLastColumn) {
    CQTVideoWindowLayout layout(2, 2, 401, 300);
    EXPECT_EQ(layout.Cells().at(0), QRect(QPoint(0, 0), QPoint(199, 149)));
    EXPECT_EQ(layout.Cells().at(1), QRect(QPoint(200, 0), QPoint(400, 149)));
    // Clearing the active flag of H(0,0) merges the two left cells into one 0..299 tall, which
    // leaves three panes.
    layout.Splitters()[H::HorizontalId(0, 0)].active = 0;
    layout.RebuildCells();
    EXPECT_EQ(layout.PaneCount(), 3);
    EXPECT_EQ(layout.Cells().at(0), QRect(QPoint(0, 0), QPoint(199, 299)));
    EXPECT_EQ(layout.Cells().at(1), QRect(QPoint(200, 0), QPoint(400, 149)));
    EXPECT_EQ(layout.Cells().at(2), QRect(QPoint(200, 150), QPoint(400, 299)));

    // Going to one column drops the vertical segments and H(0,1), and keeps H(0,0) merged.
    EXPECT_EQ(layout.SetColumnCount(1), 1);
    // Collects the ids of the surviving splitters so the exact set can be compared.
    std::set<int32_t> ids;
    for (const auto& entry : layout.Splitters()) ids.insert(entry.first);
    EXPECT_EQ(ids, std::set<int32_t>{H::HorizontalId(0, 0)});
    EXPECT_EQ(layout.Splitters().at(H::HorizontalId(0, 0)).active, 0);
}

TEST(VideoWindowLayout, HoveringCollectsTheRunThatAClickToggles) {
    CQTVideoWindowLayout layout(2, 2, 400, 300);
    // Left half of the middle line: both segments crossing at its right end are live.
    ASSERT_EQ(layout.HoverAt(QPoint(50, 150)), 1);
    // With every line live, only the one segment under the point is collected.
    EXPECT_EQ(layout.HoverSet().size(), 1u);
    EXPECT_EQ(layout.HoverSet().count(H::HorizontalId(0, 0)), 1u);

    // With the left column merged, a point on V(0,0) collects the whole run that ends at a live
    // crossing: both vertical segments and H(0,1).
    layout.Splitters()[H::HorizontalId(0, 0)].active = 0;
    layout.RebuildCells();
    ASSERT_EQ(layout.HoverAt(QPoint(200, 50)), 1);  // on V(0,0)
    std::set<int32_t> hovered;
    for (const auto& entry : layout.HoverSet()) hovered.insert(entry.first);
    EXPECT_EQ(hovered, (std::set<int32_t>{H::VerticalId(0, 0), H::VerticalId(1, 0), H::HorizontalId(0, 1)}));
    // Toggling that run removes every remaining split, so a single pane is left.
    EXPECT_EQ(layout.ToggleHovered(), 1);
    EXPECT_EQ(layout.PaneCount(), 1);
    // A point inside a cell hovers nothing, and toggling with an empty hover set returns 0.
    EXPECT_EQ(layout.HoverAt(QPoint(10, 10)), 0);
    EXPECT_EQ(layout.ToggleHovered(), 0);
}

// Each text is bad in a different way: zero rows or columns, non-numbers, 256 rows, a size without
// a height, short splitter or cell entries, missing or extra fields, and the empty string. Each
// must return 0 and leave the formatted layout as it was.
TEST(VideoWindowLayout, TextsWithoutAGridOrCutShortAreRefusedAndChangeNothing) {
    CQTVideoWindowLayout layout(2, 2, 400, 300);
    const QString before = Format(layout);
    for (const char* text : {"0/1/1/400:300//0:0:400:300", "1/0/1/400:300//0:0:400:300", "x/y/1/400:300//",
                             "256/1/1/400:300//", "1/1/1/400//0:0:400:300", "1/1/1/400:300/5:1:0:0/0:0:400:300",
                             "1/1/1/400:300//0:0:400", "1/1/1/400:300/", "1/1/1/400:300//0:0:400:300/", ""}) {
        EXPECT_EQ(layout.ParseLayout(QString::fromLatin1(text)), 0) << text;
        EXPECT_EQ(Format(layout), before) << text;
    }
}

}  // namespace
