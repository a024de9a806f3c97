/*
 * Tests SFPlayProgressModel without widgets. It covers zoom steps and anchored zoom over a
 * 500-pixel time area, the per-channel day index built when a channel is added, and stepping
 * through days across channels. It also covers local day starts under a chosen zone, and the
 * visible-row window and lookups at their limits. The model holds the fixture's ChannelMap, so a
 * channel is stored there first and then announced with OnChannelAdded.
 */
#include <gtest/gtest.h>

#include "support/LocalZone.h"
#include "media/SFPlayProgressModel.h"

namespace {

constexpr int32_t kDay = 86400;
constexpr int32_t kMay10 = 1525910400;  // 2018-05-10 00:00 UTC

class PlayProgressModelTest : public ::testing::Test {
protected:
    // A 500-wide time area; Resize(0) derives timeAreaWidth from it, which later tests read as
    // 500.
    PlayProgressModelTest() {
        model.timeArea = QRect(100, 20, 500, 80);
        model.Resize(0);
    }

    // The channel must be in the map before OnChannelAdded, because the model takes the channel
    // from there.
    void Add(int32_t id, std::initializer_list<PlayProgressRecord> records) {
        PlayProgressChannel channel;
        channel.channelId = id;
        channel.records = records;
        channels[id] = channel;
        model.OnChannelAdded(id);
    }

    // Declared before the model, so UTC is in effect when the model is built.
    LocalZone zone{"UTC"};
    SFPlayProgressModel::ChannelMap channels;
    // Declared after channels so that the map exists before the model takes it.
    SFPlayProgressModel model{channels};
};

TEST_F(PlayProgressModelTest, WheelStepsMoveByOneUpToFiftyAndByTwoAboveWithinOneToHundred) {
    struct Case {
        int32_t from;
        bool in;
        int32_t to;
    };
    // Worked cases: 49 and 50 zoom in to 50 and 52, 99 stops at 100 and 100 stays; 52 and 51 zoom
    // out to 50, 2 goes to 1 and 1 stays.
    for (const Case& c : {Case{50, true, 52}, Case{99, true, 100}, Case{100, true, 100}, Case{49, true, 50},
                          Case{52, false, 50}, Case{51, false, 50}, Case{2, false, 1}, Case{1, false, 1}}) {
        model.dayZoom = c.from;
        // The total width is set to zoom × width by hand, so each step starts from a consistent
        // state.
        model.dayTotalWidth = c.from * model.timeAreaWidth;
        model.dayOffset = 0;
        c.in ? model.ZoomInStep(0) : model.ZoomOutStep(0);
        EXPECT_EQ(model.dayZoom, c.to) << c.from << (c.in ? " in" : " out");
        // The total width follows the new zoom: new zoom × 500.
        EXPECT_EQ(model.dayTotalWidth, c.to * 500);
    }
}

TEST_F(PlayProgressModelTest, ZoomKeepsTheTimeUnderTheAnchorAndLimitsTheOffset) {
    ASSERT_EQ(model.timeAreaWidth, 500);
    // Zoom 3 anchored at x 100 gives offset (3 − 1)·100 = 200 and total width 3·500 = 1500.
    model.ApplyZoom(3, 100);
    EXPECT_EQ(model.dayZoom, 3);
    EXPECT_EQ(model.dayOffset, 200);  // 2 x anchor
    EXPECT_EQ(model.dayTotalWidth, 1500);
    // The pixel at the anchor still shows the same second of the day.
    EXPECT_EQ((100 + model.dayOffset) * kDay / model.dayTotalWidth, 100 * kDay / 500);

    // Zoom is clamped into 1..100 on both sides.
    model.ApplyZoom(1000, 499);
    EXPECT_EQ(model.dayZoom, 100);
    model.ApplyZoom(-5, 499);
    EXPECT_EQ(model.dayZoom, 1);
    EXPECT_EQ(model.dayOffset, 0);  // limited to (zoom - 1) x width

    // Zooming out from the right end keeps the offset inside the axis.
    model.ApplyZoom(10, 499);
    model.ZoomOutStep(0);
    EXPECT_LE(model.dayOffset, (model.dayZoom - 1) * 500);
}

TEST_F(PlayProgressModelTest, ARecordIsListedUnderEveryDayItCovers) {
    // 23:00 on the 10th to 01:00 on the 11th, and a record running from the 12th to the 14th.
    Add(1, {{7, kMay10 + 23 * 3600, kMay10 + kDay + 3600, 2}, {8, kMay10 + 2 * kDay + 600, kMay10 + 4 * kDay + 600, 4}});
    const PlayProgressDays* index = model.FindDays(1);
    ASSERT_NE(index, nullptr);
    // Record 7 covers the 10th and 11th and record 8 the 12th to 14th, giving five day entries in
    // date order.
    ASSERT_EQ(index->days.size(), 5u);
    const int expectedIds[5] = {7, 7, 8, 8, 8};
    int day = 0;
    for (const auto& [date, records] : index->days) {
        EXPECT_EQ(date, SFPlayProgressModel::DateOf(kMay10 + day * kDay));
        ASSERT_EQ(records.size(), 1u) << day;  // once per day, also on the day it starts and ends
        EXPECT_EQ(records[0]->recordId, static_cast<uint32_t>(expectedIds[day])) << day;
        ++day;
    }
    // Right after adding, the current day is the first one, so only forward stepping is allowed.
    EXPECT_EQ(model.GetCurrentDay(1), (PlayProgressDate{2018, 5, 10}));
    EXPECT_TRUE(model.forwardStepAllowed);
    EXPECT_FALSE(model.backStepAllowed);
    // Stepping reaches the day in the middle of the long record.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(model.NextDay(1));
    EXPECT_EQ(model.GetCurrentDay(1), (PlayProgressDate{2018, 5, 13}));
    ASSERT_EQ(model.GetDayRecords(1).size(), 1u);
    EXPECT_EQ(model.GetDayRecords(1)[0]->recordId, 8u);
}

TEST_F(PlayProgressModelTest, DayStartFollowsTheZonesDaylightSavingRule) {
    LocalZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    // The two day starts are 82800 seconds apart, 23 hours, because the clock moves forward during
    // that day.
    EXPECT_EQ(SFPlayProgressModel::DayStart(2018, 3, 25), 1521932400);  // still winter time at midnight
    EXPECT_EQ(SFPlayProgressModel::DayStart(2018, 3, 26), 1522015200);  // the first summer midnight
    EXPECT_EQ(SFPlayProgressModel::DayStart(2018, 7, 1), 1530396000);
    EXPECT_EQ(SFPlayProgressModel::DayStart(2018, 10, 28), 1540677600);
    // SecondsOfDay counts from local midnight, so one hour after a day start gives 3600.
    EXPECT_EQ(SFPlayProgressModel::SecondsOfDay(1530396000 + 3600), 3600);
    EXPECT_EQ(SFPlayProgressModel::DateOf(1530396000), (PlayProgressDate{2018, 7, 1}));
}

TEST_F(PlayProgressModelTest, FirstChannelIsSelectedAndStepsMoveOnlyChannelsWithALaterDay) {
    Add(3, {{1, kMay10 + 3600, kMay10 + 7200, 2}, {2, kMay10 + kDay + 3600, kMay10 + kDay + 7200, 2}});
    Add(5, {{3, kMay10 + 600, kMay10 + 900, 2}});
    // The first channel added becomes the selected one, and its play position starts at its first
    // record.
    EXPECT_EQ(model.selectedChannel, 3);
    ASSERT_NE(model.FindPlayPos(3), nullptr);
    EXPECT_EQ(*model.FindPlayPos(3), kMay10 + 3600);
    EXPECT_EQ(model.visibleChannels[0], 3);
    EXPECT_EQ(model.visibleChannels[1], 5);
    // -1 marks the end of the visible channels.
    EXPECT_EQ(model.visibleChannels[2], -1);

    // Only channel 3 has a later day, so only its day counter advances; after that there is no
    // further day, but stepping back is allowed.
    EXPECT_TRUE(model.StepAllForward());
    EXPECT_EQ(model.DayCounter(3), 1);
    EXPECT_EQ(model.DayCounter(5), 0);
    EXPECT_FALSE(model.forwardStepAllowed);
    EXPECT_TRUE(model.backStepAllowed);

    // Removing the selected channel clears the selection and back stepping.
    model.OnChannelRemoved(3);
    EXPECT_EQ(model.selectedChannel, -1);
    EXPECT_FALSE(model.backStepAllowed);
    model.OnChannelRemoved(5);
    // With no channels left, the first visible row is -1 and the shared cursor is 0.
    EXPECT_EQ(model.firstVisibleRow, -1);
    EXPECT_EQ(model.sharedCursor, 0);
}

TEST_F(PlayProgressModelTest, VisibleRowsAndLookupsAtTheirLimits) {
    for (int id = 0; id < 6; ++id) Add(id, {{static_cast<uint32_t>(id), kMay10 + 100, kMay10 + 200, 2}});
    model.firstVisibleRow = 5;
    // Six channels with row 5 asked first: it is clamped to 2, so rows 2 to 5 fill the four slots.
    model.UpdateVisibleRows();
    EXPECT_EQ(model.firstVisibleRow, 2);
    EXPECT_EQ(model.visibleChannels[0], 2);
    EXPECT_EQ(model.visibleChannels[3], 5);

    int32_t start = 0;
    int32_t end = 0;
    // A time on a record's start edge returns a negative value; inside the 100..200 record it
    // returns 100, and a null channel returns 0.
    EXPECT_LT(SFPlayProgressModel::GetRecordSpan(model.FindChannel(0), kMay10 + 100, start, end), 0);  // on the edge
    EXPECT_EQ(SFPlayProgressModel::GetRecordSpan(model.FindChannel(0), kMay10 + 150, start, end), 100);
    EXPECT_EQ(SFPlayProgressModel::GetRecordSpan(nullptr, 0, start, end), 0);
    // An index past the channel's only day returns that day, while an unknown channel returns a
    // default date.
    EXPECT_EQ(model.GetNthDay(0, 7), (PlayProgressDate{2018, 5, 10}));
    EXPECT_EQ(model.GetNthDay(42, 0), PlayProgressDate{});
    // Dates order by month before day.
    EXPECT_LT((PlayProgressDate{2018, 1, 31}), (PlayProgressDate{2018, 2, 1}));
}

}  // namespace
