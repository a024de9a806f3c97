/*
 * Widget tests for CSFQTVideoWindow, its panes and the play area inside each pane, run on the
 * SkinTest fixture. The fixture hands the window a WindowSink that records every event callback as
 * a string in call order, so a test can compare the exact sequence. The window is resized to 400 x
 * 300 after show, and every geometry checked here follows from that size. The tests cover choosing
 * layouts, moving the focus by click, swapping panes by drag, exporting the layout text, painting
 * frames and zooming with the wheel.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QWheelEvent>

#include "uiframework/SkinTestSupport.h"
#include "media/CSFQTVideoWindow.h"
#include "media/CSFQTVideoWindowPlayWnd.h"
#include "media/CSFQTVideoWindowSubWnd.h"

namespace {

// Turns each callback and its arguments into one string, so order and values can be checked with a
// single equality.
struct WindowSink : ISFVideoWindowEvent {
    void OnLayoutChanged() override { calls.push_back("layout"); }
    void OnFocusWndChanged(int now, int before) override {
        calls.push_back("focus " + std::to_string(now) + " " + std::to_string(before));
    }
    void OnSubWndExchanged(int dragged, int other) override {
        calls.push_back("exchange " + std::to_string(dragged) + " " + std::to_string(other));
    }
    std::vector<std::string> calls;
};

class VideoWindowTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        window = std::make_unique<CSFQTVideoWindow>(0, &sink, 4, 4);
        window->Create(L"video", tagRECT{0, 0, 400, 300}, nullptr, 7);
        window->show();
        window->resize(400, 300);  // the window's own size is its layout's reference size
    }
    void TearDown() override {
        window.reset();
        SkinTest::TearDown();
    }

    // Reaches the play area of the pane at a layout position, not at a pane id.
    CSFQTVideoWindowPlayWnd* Area(int position) { return window->PaneAtPosition(position)->GetPlayWnd(); }

    WindowSink sink;
    std::unique_ptr<CSFQTVideoWindow> window;
};

// Builds a QRect from inclusive corners, so the width is x2 - x1 + 1.
QRect Corners(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

TEST_F(VideoWindowTest, PanesFollowTheLayoutAndTheFocusFollowsClicks) {
    // The window starts with one visible pane out of 16 positions.
    EXPECT_EQ(window->GetCurrentSubWinCount(), 1);
    EXPECT_TRUE(window->PaneAtPosition(0)->isVisible());
    for (int p = 1; p < 16; ++p) EXPECT_FALSE(window->PaneAtPosition(p)->isVisible()) << p;
    // The pane sits 2 pixels inside its 0..399 by 0..299 cell on every side.
    EXPECT_EQ(window->PaneAtPosition(0)->geometry(), Corners(2, 2, 397, 297));

    ASSERT_EQ(window->SetDefaultLayout(DEFAULT_LAYOUT_4), 1);
    EXPECT_EQ(window->GetCurrentSubWinCount(), 4);
    // Layout value 10 is out of range, so it is refused and the four panes stay.
    EXPECT_EQ(window->SetDefaultLayout(static_cast<DEFAULT_LAYOUT>(10)), 0);
    // The pane on cell (0, 0, 199, 149): fitted at 4:3 inside (0, 0, 195, 145).
    CSFQTVideoWindowPlayWnd* area = Area(0);
    // The cell 0..199 by 0..149, inset by 2, gives the pane 2..197 by 2..147.
    EXPECT_EQ(window->PaneAtPosition(0)->geometry(), Corners(2, 2, 197, 147));
    // The given rect is in the pane's own coordinates, 196 by 146 pixels.
    EXPECT_EQ(area->GivenRect(), Corners(0, 0, 195, 145));
    // The height of 146 limits the 4:3 fit, whose width of about 195 leaves one spare column, so
    // the video starts at x = 1.
    EXPECT_EQ(area->FittedRect(), Corners(1, 0, 195, 145));

    sink.calls.clear();
    // (300, 50) lies in the top-right cell, position 1; the focus event reports the new index
    // before the old one.
    Press(window.get(), QPoint(300, 50));
    Release(window.get(), QPoint(300, 50));
    EXPECT_EQ(window->GetCurrentSubWinIndex(), 1);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"focus 1 0"});
    // Returns 1 only when the focus actually moves.
    EXPECT_EQ(window->SetFocusSubWin(3), 1);
    EXPECT_EQ(window->SetFocusSubWin(3), 0);  // already there
    // Six panes keep the focus at position 3; one pane moves it back to position 0.
    window->SetDefaultLayout(DEFAULT_LAYOUT_6);
    EXPECT_EQ(window->GetCurrentSubWinIndex(), 3);
    window->SetDefaultLayout(DEFAULT_LAYOUT_1);
    EXPECT_EQ(window->GetCurrentSubWinIndex(), 0);
}

TEST_F(VideoWindowTest, DraggingAPaneOntoAnotherSwapsThem) {
    window->SetDefaultLayout(DEFAULT_LAYOUT_4);
    sink.calls.clear();
    // The press is in position 0 and the release in position 2; the ids of the two panes are
    // swapped, so each position now holds the other's id.
    Press(window.get(), QPoint(50, 50));
    Release(window.get(), QPoint(50, 250));  // onto position 2
    EXPECT_EQ(window->GetSubWinID(0), 2);
    EXPECT_EQ(window->GetSubWinID(2), 0);
    EXPECT_EQ(window->GetSubWinIndexFromID(0), 2);
    // The pane now at position 2 takes that position's cell, the bottom-left quarter.
    EXPECT_EQ(window->PaneAtPosition(2)->GetCellRect(), Corners(0, 150, 199, 299));
    // The exchange is reported first, then the focus follows the dragged pane to its new position.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"exchange 0 2", "focus 2 0"}));
}

TEST_F(VideoWindowTest, GetLayoutNeedsRoomForTheTerminator) {
    window->SetDefaultLayout(DEFAULT_LAYOUT_4);
    // A 4096-byte probe is large enough to learn the text length from the terminator.
    std::vector<char> probe(4096, 0);
    ASSERT_EQ(window->GetLayout(probe.data(), static_cast<int>(probe.size())), 1);
    const int length = static_cast<int>(std::strlen(probe.data()));
    std::vector<char> exact(static_cast<size_t>(length), 'x');
    // A buffer with room for the text but not its terminator is refused and left completely
    // untouched.
    EXPECT_EQ(window->GetLayout(exact.data(), length), 0);
    EXPECT_EQ(std::string(exact.begin(), exact.end()), std::string(static_cast<size_t>(length), 'x'));
    std::vector<char> enough(static_cast<size_t>(length) + 1, 'x');
    EXPECT_EQ(window->GetLayout(enough.data(), length + 1), 1);
    EXPECT_STREQ(enough.data(), probe.data());
    // Three rows are accepted and zero rows refused; the later check shows the refused text did
    // not undo the three rows.
    EXPECT_EQ(window->SetRows(3), 1);
    EXPECT_EQ(window->SetRows(0), 0);
    EXPECT_EQ(window->SetLayout("2/0/1/400:300//"), 1);  // refused text: the layout stays
    EXPECT_EQ(window->Layout().Rows(), 3);
}

TEST_F(VideoWindowTest, RenderedFramesArePaintedAndBadFramesRefused) {
    // A 4 x 2 frame of 32-bit pixels: the left half red, the right half blue.
    std::vector<uint32_t> pixels = {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu,
                                    0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu};
    // The pixel words are passed as raw bytes, four bytes per pixel.
    auto* data = reinterpret_cast<unsigned char*>(pixels.data());
    // Called before the first frame is rendered to pane 0.
    window->SetSubWinVideo(0, 1);
    ASSERT_EQ(window->RenderSubWin(0, data, RENDER_DATA_VIDEO, 4, 2), 1);
    CSFQTVideoWindowPlayWnd* area = Area(0);
    // The source rect is the whole 4 x 2 frame in inclusive corners.
    EXPECT_EQ(area->SourceRect(), Corners(0, 0, 3, 1));
    const QImage shown = GrabImage(area);
    // Sampling at one eighth and seven eighths of the width lands well inside each scaled half.
    EXPECT_EQ(shown.pixelColor(area->width() / 8, area->height() / 2), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(area->width() * 7 / 8, area->height() / 2), QColor(0, 0, 255));
    // A null buffer, a zero or negative width and a 65536 x 65536 frame are each refused.
    EXPECT_EQ(area->RenderFrame(nullptr, RENDER_DATA_VIDEO, 4, 2), 0);
    EXPECT_EQ(area->RenderFrame(data, RENDER_DATA_VIDEO, 0, 2), 0);
    EXPECT_EQ(area->RenderFrame(data, RENDER_DATA_VIDEO, -4, 2), 0);
    EXPECT_EQ(area->RenderFrame(data, RENDER_DATA_VIDEO, 65536, 65536), 0);
    // A pane index past the panes is refused.
    EXPECT_EQ(window->RenderSubWin(99, data, RENDER_DATA_VIDEO, 4, 2), 0);
}

TEST_F(VideoWindowTest, WheelZoomGrowsTheFocusedVideoAreaAndZoomingOutSnapsBack) {
    ImageVideoWindowStyle style;
    // Entries 13 to 18 get colour text; the frame still needs its zoom limits of 2000 x 1500.
    for (int i = 13; i < 19; ++i) style.strings[i] = L"363E4D";
    style.strings[19] = L"2";
    style.strings[20] = L"4";
    style.maxZoomWidth = 2000;
    style.maxZoomHeight = 1500;
    EXPECT_EQ(window->SetSkin(&style), 0);
    window->SetSubWinVideo(0, 1);
    CSFQTVideoWindowPlayWnd* area = Area(0);
    const QRect fitted = area->FittedRect();
    // Sends one wheel event at the window centre; 120 is one notch, positive to zoom in and
    // negative to zoom out.
    const auto wheel = [&](int delta) {
        const QPoint local(200, 150);
        QWheelEvent event(QPointF(local), QPointF(window->mapToGlobal(local)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &event);
    };
    wheel(120);
    EXPECT_TRUE(area->IsZoomed());
    // Zooming in grows the area past its fitted size and never moves its left edge inward.
    EXPECT_GT(area->width(), fitted.width());
    EXPECT_LE(area->geometry().left(), fitted.left());
    // Five notches out are more than the one notch in; zooming out stops at the fitted rect
    // instead of shrinking below it.
    for (int i = 0; i < 5; ++i) wheel(-120);
    EXPECT_FALSE(area->IsZoomed());
    EXPECT_EQ(area->geometry(), fitted);
}

}  // namespace
