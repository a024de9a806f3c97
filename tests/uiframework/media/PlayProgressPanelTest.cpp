/*
 * Drives CSFQTPlayProgressPanel through its drawing widget. The fixture skins a 600 by 130 panel
 * and connects to the SFQtPlayProgressPanel signals, so the order of emitted signals can be
 * compared with the calls reaching the IPlayProgressEvent sink. Mouse and wheel events go to the
 * drawing widget. Rendered pixels are checked at positions computed from 20 pixels an hour, and
 * state is read back from panel->Model().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/CSFQTSliderCtrl.h"
#include "support/LocalZone.h"
#include "uiframework/QtTestApp.h"
#include "uiframework/SkinTestSupport.h"
#include "media/CSFQTPlayProgressPanel.h"
#include "media/SFQtPlayProgressPanel.h"

namespace {

constexpr int32_t kMay10 = 1525910400;  // 2018-05-10 00:00 UTC
constexpr int32_t kHour = 3600;
// Time area x 100..579 (480 wide, 20 pixels an hour at zoom 1), rows y 20..99, 20 each.
constexpr int kLeft = 100;
// y 50 lies inside row 1, which spans y 40 to 59.
constexpr int kRow1 = 50;

// Turns each sink callback into a line of text, so tests can compare the whole sequence at once.
struct SinkLog : IPlayProgressEvent {
    void OnPositionChanged(UINT id, int channel, int record, int position, VIDEOCUT_TYPE cut, bool moving) override {
        calls.push_back("position " + std::to_string(id) + " " + std::to_string(channel) + " " +
                        std::to_string(record) + " " + std::to_string(position) + " " + std::to_string(cut) + " " +
                        std::to_string(moving));
    }
    void OnSetHighlight(UINT, int channel) override { calls.push_back("highlight " + std::to_string(channel)); }
    void OnMouseOverChannel(UINT, int channel, tagPOINT, int time) override {
        calls.push_back("over " + std::to_string(channel) + " " + std::to_string(time));
    }
    void PPP_OnMouseLeave(UINT id) override { calls.push_back("leave " + std::to_string(id)); }
    std::vector<std::string> calls;
};

class PlayProgressPanelTest : public SkinTest {
protected:
    // The skin is applied before Create; fields[0] places the time area at x 100, y 20, 480 by 80,
    // as the constants above assume.
    void SetUp() override {
        SkinTest::SetUp();
        panel = std::make_unique<CSFQTPlayProgressPanel>(&sink);
        ImagePlayProgressStyle style;
        style.fields[0] = L"100,20,480,80";
        style.fields[1] = L"0,20,100,80";
        style.fields[4] = L"0,0,600,130";
        panel->SetSkin(&style, 0);
        // Panel id 9 is the id the sink receives in position reports.
        panel->Create(0, 0, 0, tagRECT{0, 0, 600, 130}, nullptr, 9);
        panel->show();
        // Mouse events are sent to this inner widget and its image is grabbed, not the panel's.
        drawing = panel->DrawingWidget();
        QObject::connect(drawing, &SFQtPlayProgressPanel::PropertyChanged, [this] { emitted.push_back("property"); });
        QObject::connect(drawing, &SFQtPlayProgressPanel::HighlightChannelChanged,
                         [this](int id) { emitted.push_back("highlight " + std::to_string(id)); });
        QObject::connect(drawing, &SFQtPlayProgressPanel::MousePress,
                         [this](int id) { emitted.push_back("press " + std::to_string(id)); });
        QObject::connect(drawing, &SFQtPlayProgressPanel::MouseRelease,
                         [this](int id) { emitted.push_back("release " + std::to_string(id)); });
        QObject::connect(drawing, &SFQtPlayProgressPanel::MouseOver, [this](int id, QPoint, int time) {
            emitted.push_back("over " + std::to_string(id) + " " + std::to_string(time));
        });
        QObject::connect(drawing, &SFQtPlayProgressPanel::PositionChanged,
                         [this](int id, int record, int position, bool left, bool moving) {
                             emitted.push_back("position " + std::to_string(id) + " " + std::to_string(record) + " " +
                                               std::to_string(position) + " " + std::to_string(left) + " " +
                                               std::to_string(moving));
                         });
    }

    // The panel receives a pointer to a local channel.
    void AddChannel(int32_t id, std::initializer_list<PlayProgressRecord> records) {
        PlayProgressChannel channel;
        channel.channelId = id;
        channel.name = L"Cam " + std::to_wstring(id);
        channel.records = records;
        panel->AddChannel(&channel);
    }

    void TearDown() override {
        // The panel is destroyed before the skin fixture tears down.
        panel.reset();
        SkinTest::TearDown();
    }

    // Grabs a fresh image on each call, so it always reflects the latest state.
    QColor At(int x, int y) { return GrabImage(drawing).pixelColor(x, y); }

    LocalZone zone{"UTC"};
    SinkLog sink;
    std::unique_ptr<CSFQTPlayProgressPanel> panel;
    SFQtPlayProgressPanel* drawing = nullptr;
    std::vector<std::string> emitted;
};

// Loose colour tests with a margin of 60, since the bars' exact shades are not asserted;
// Background needs exact 50, 50, 50.
bool Greenish(const QColor& c) { return c.green() > c.red() + 60 && c.green() > c.blue() + 60; }
bool Reddish(const QColor& c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; }
bool Background(const QColor& c) { return c == QColor(50, 50, 50); }

// Row 1's type 4 bar covers x 300 to 340 and the type 0 bar 14:00 to 15:00 covers x 380 to 400; x
// 450 is empty.
TEST_F(PlayProgressPanelTest, BarsAreColouredByTypeAndFilteredByTheMask) {
    // Row 0 holds channel 0; row 1 holds channel 1 with a type 4 record 10:00-12:00 (x 300-340).
    AddChannel(0, {{1, kMay10 + 1 * kHour, kMay10 + 2 * kHour, 2}});
    AddChannel(1, {{2, kMay10 + 10 * kHour, kMay10 + 12 * kHour, 4}, {3, kMay10 + 14 * kHour, kMay10 + 15 * kHour, 0}});
    struct Case {
        int mask;
        bool redShown;
        bool typeZeroShown;
    };
    // Masks 0 and 2 hide the type 4 bar, 6 and 1 show it; the type 0 bar shows under every mask.
    for (const Case& c : {Case{0, false, true}, Case{6, true, true}, Case{2, false, true}, Case{1, true, true}}) {
        panel->SetRecordTypeMask(c.mask);
        const QImage image = GrabImage(drawing);
        EXPECT_EQ(Reddish(image.pixelColor(310, kRow1)), c.redShown) << c.mask;
        EXPECT_EQ(Greenish(image.pixelColor(390, kRow1)), c.typeZeroShown) << c.mask;  // type 0 in the default colour
        EXPECT_TRUE(Background(image.pixelColor(450, kRow1))) << c.mask;
    }
}

TEST_F(PlayProgressPanelTest, CursorCutRangeAndRulerLevelArePaintedWhereTheModelSays) {
    AddChannel(0, {{1, kMay10 + 10 * kHour, kMay10 + 12 * kHour, 2}});
    AddChannel(1, {{2, kMay10 + 10 * kHour, kMay10 + 12 * kHour, 2}});
    // The play position starts at the first record: a white line at 10:00.
    EXPECT_EQ(At(kLeft + 200, kRow1), QColor(Qt::white));
    panel->EnableCut(1);
    // Marks at 6:00 and 8:00 fall at x 220 and 260 in widget coordinates.
    panel->SetCutMark(0, kMay10 + 6 * kHour);
    panel->SetCutMark(1, kMay10 + 8 * kHour);
    panel->SetCutMark(2, kMay10 + 9 * kHour);  // no third mark
    const QImage cut = GrabImage(drawing);
    EXPECT_EQ(cut.pixelColor(kLeft + 121, kRow1), QColor(Qt::white));  // left edge, two pixels
    EXPECT_EQ(cut.pixelColor(kLeft + 158, kRow1), QColor(Qt::white));  // right edge
    const QColor inside = cut.pixelColor(kLeft + 140, kRow1);
    // Between the marks the fill is tinted red.
    EXPECT_GT(inside.red(), inside.blue() + 30);
    // Row y 90 beyond the right mark stays background.
    EXPECT_TRUE(Background(cut.pixelColor(kLeft + 170, 90)));
    panel->EnableCut(0);

    // Hour lines every 20 pixels at zoom 1; at zoom 100 (2000 pixels an hour) only the
    // five-minute lines, 167 pixels apart, cross the empty fourth row.
    const auto linesInRow3 = [&] {
        const QImage image = GrabImage(drawing);
        int count = 0;
        for (int x = kLeft; x < kLeft + 480; ++x) count += image.pixelColor(x, 90) == QColor(Qt::darkGray) ? 1 : 0;
        return count;
    };
    // One hour line per 20 pixels gives 24 lines across 480 pixels.
    EXPECT_EQ(linesInRow3(), 24);
    // At zoom 100 an hour takes 2000 pixels, so five-minute lines are 2000 / 12 ≈ 167 apart, and
    // 480 pixels show two or three of them.
    panel->SetZoom(100);
    EXPECT_EQ(panel->Model().dayZoom, 100);
    const int zoomed = linesInRow3();
    EXPECT_GE(zoomed, 2);
    EXPECT_LE(zoomed, 3);
}

TEST_F(PlayProgressPanelTest, PressDragReleaseAndHoverChangeTheModelAndReportInOrder) {
    AddChannel(0, {{1, kMay10 + 1 * kHour, kMay10 + 2 * kHour, 2}});
    AddChannel(1, {{2, kMay10 + 10 * kHour, kMay10 + 12 * kHour, 2}});
    // x 310 is 10:30 in row 1, so the press selects channel 1 and moves its position there.
    Press(drawing, QPoint(kLeft + 210, kRow1));
    EXPECT_EQ(panel->Model().selectedChannel, 1);
    EXPECT_EQ(panel->GetPlayPos(1), kMay10 + 10 * kHour + 30 * 60);
    panel->SetPlayPos(1, kMay10 + 11 * kHour);  // ignored while the press lasts
    EXPECT_EQ(panel->GetPlayPos(1), kMay10 + 10 * kHour + 30 * 60);
    // x 320 is 11:00, so the held move follows the pointer.
    MoveHeld(drawing, QPoint(kLeft + 220, kRow1));
    EXPECT_EQ(panel->GetPlayPos(1), kMay10 + 11 * kHour);
    // The release at x 330 sets 11:30.
    Release(drawing, QPoint(kLeft + 230, kRow1));
    const int32_t released = kMay10 + 11 * kHour + 30 * 60;
    EXPECT_EQ(panel->GetPlayPos(1), released);
    // A hover with no button at x 340 reports 12:00, 43200 seconds into the day.
    SendMouse(drawing, QEvent::MouseMove, QPoint(kLeft + 240, kRow1), Qt::NoButton, Qt::NoButton);

    // Signal order: a single position signal, already carrying the release time, comes after the
    // second property signal and before the release signal.
    const std::vector<std::string> expected = {
        "property", "highlight 1", "press 1", "property", "position 1 -1 " + std::to_string(released) + " 0 0",
        "property", "release 1",   "over 1 43200"};
    EXPECT_EQ(emitted, expected);
    // The sink gets only the highlight, one position report with panel id 9, and the hover.
    const std::vector<std::string> reported = {"highlight 1", "position 9 1 -1 " + std::to_string(released) + " 1 0",
                                               "over 1 43200"};
    EXPECT_EQ(sink.calls, reported);

    // Dragging past the right end puts the position on the axis' last pixel.
    Press(drawing, QPoint(kLeft + 10, kRow1));
    // Past the right end the time is clamped to the last pixel: 479·86400 / 480 = 86220 seconds.
    MoveHeld(drawing, QPoint(kLeft + 900, kRow1));
    EXPECT_EQ(panel->GetPlayPos(1), kMay10 + 479 * 86400 / 480);
    Release(drawing, QPoint(kLeft + 900, kRow1));
}

TEST_F(PlayProgressPanelTest, CutClicksMoveTheNearerMarkAndTheWheelZoomsAboutThePointer) {
    AddChannel(0, {{1, kMay10 + 9 * kHour, kMay10 + 13 * kHour, 2}});
    panel->EnableCut(1);
    panel->SetCutMark(0, kMay10 + 10 * kHour);
    panel->SetCutMark(1, kMay10 + 12 * kHour);
    // 20 pixels an hour: 10:10 is not on a pixel, so zoom to 6 (120 pixels an hour, 2 a minute).
    panel->SetZoom(6);
    panel->ScrollToTime(kMay10 + 9 * kHour);
    const SFPlayProgressModel& m = panel->Model();
    // Maps a time to a drawing-widget x by subtracting the scroll offset from the model's axis
    // position.
    const auto xOf = [&](int32_t t) { return kLeft + m.TimeToX(t) - m.dayOffset; };
    emitted.clear();
    // 10:10 is nearer the 10:00 mark, so that mark moves; y 30 lies in row 0.
    Press(drawing, QPoint(xOf(kMay10 + 10 * kHour + 600), 30));
    Release(drawing, QPoint(xOf(kMay10 + 10 * kHour + 600), 30));
    // The click reports a position on channel 0, record 1, at the new mark time.
    EXPECT_EQ(m.cutMarks[0], kMay10 + 10 * kHour + 600);
    ASSERT_FALSE(emitted.empty());
    EXPECT_EQ(emitted[0], "position 0 1 " + std::to_string(kMay10 + 10 * kHour + 600) + " 1 0");
    // 11:50 is nearer the 12:00 mark, which moves on the press itself.
    Press(drawing, QPoint(xOf(kMay10 + 11 * kHour + 3000), 30));
    EXPECT_EQ(m.cutMarks[1], kMay10 + 11 * kHour + 3000);
    Release(drawing, QPoint(xOf(kMay10 + 11 * kHour + 3000), 30));

    // Above 50, wheel steps change the zoom by two: 52 goes to 54, and two steps down return it to
    // 50.
    panel->SetZoom(52);
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(kLeft + 100, 30), QPointF(kLeft + 100, 30), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(drawing, &event);
    };
    wheel(120);
    EXPECT_EQ(m.dayZoom, 54);
    EXPECT_EQ(panel->ZoomSlider()->GetPos(), 54);  // the slider follows the model
    wheel(-120);
    wheel(-120);
    EXPECT_EQ(m.dayZoom, 50);
}

TEST_F(PlayProgressPanelTest, PanelOperationsAtTheirEdges) {
    AddChannel(0, {{1, kMay10 + 10 * kHour, kMay10 + 12 * kHour, 2}});
    // A position 10 seconds before the record start is kept; 11 seconds before is refused and the
    // previous value stays.
    panel->SetPlayPos(0, kMay10 + 10 * kHour - 10);
    EXPECT_EQ(panel->GetPlayPos(0), kMay10 + 10 * kHour - 10);
    panel->SetPlayPos(0, kMay10 + 10 * kHour - 11);
    EXPECT_EQ(panel->GetPlayPos(0), kMay10 + 10 * kHour - 10);
    // An unknown channel reports position 0.
    EXPECT_EQ(panel->GetPlayPos(7), 0);
    // The reserved operations are no part of the time line: they return without effect.
    EXPECT_NO_THROW(panel->Reserved1(0, 0, 0, 0, 0));
    EXPECT_NO_THROW(panel->Reserved2(0, 0, 0, 0, 0));
    EXPECT_NO_THROW(panel->Reserved3());
    EXPECT_NO_THROW(panel->Reserved4(0, 0));
    EXPECT_NO_THROW(panel->Reserved6(0));
    // The page step is the 480-pixel width, and the single step is a tenth of it.
    EXPECT_EQ(panel->ScrollBar()->pageStep(), 480);
    EXPECT_EQ(panel->ScrollBar()->singleStep(), 48);
    // Record view narrows the zoom slider to 0..1 with its position at 1.
    panel->SetRecordView(0, true);
    int minimum = 0;
    int maximum = 0;
    panel->ZoomSlider()->GetRange(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 1);
    EXPECT_EQ(panel->ZoomSlider()->GetPos(), 1);
    GrabImage(drawing);  // record view paints without a cursor outside every record
    panel->SetRecordView(0, false);
    panel->ZoomSlider()->SetPos(10);
    // Zoom in lowers the slider's position from 10 to 9, and zoom out raises it back.
    panel->OnBtnZoomIn();
    EXPECT_EQ(panel->ZoomSlider()->GetPos(), 9);
    panel->OnBtnZoomOut();
    EXPECT_EQ(panel->ZoomSlider()->GetPos(), 10);
    tagRECT rect{10, 20, 110, 70};
    panel->MoveWindow(&rect);
    // MoveWindow treats the rect's right and bottom as inclusive, giving 101 by 51, while Create
    // gave 100 by 50 from a similar rect.
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 101, 51));
    panel->RemoveAllChannels();
    // After RemoveAllChannels, looking up channel 0 returns null.
    EXPECT_EQ(panel->GetChannel(0), nullptr);
}

TEST(PlayProgressPanelPlain, AnUnskinnedPanelPaintsWithoutAnAxis) {
    auto app = MakeOffscreenApp();
    CSFQTPlayProgressPanel panel(nullptr);
    panel.Create(0, 0, 0, tagRECT{10, 20, 110, 70}, nullptr, 1);
    // Without a skin, Create takes the right and bottom as exclusive.
    EXPECT_EQ(panel.geometry(), QRect(10, 20, 100, 50));
    PlayProgressChannel channel;
    channel.records.push_back({1, 1000, 2000, 2});
    panel.AddChannel(&channel);
    // A null channel is accepted.
    panel.AddChannel(nullptr);
    GrabImage(&panel);  // the ruler has no width to divide: it is left out
    SUCCEED();
}

}  // namespace
