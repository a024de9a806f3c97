/*
 * Covers CSFQTFrame and CSFQTChildWnd: construction registers each with its sink, Create sets
 * title and geometry while leaving visibility to ShowWindow or the child's show argument, and the
 * frame's docking and skin calls accept null arguments.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "windows/CSFQTChildWnd.h"
#include "windows/CSFQTFrame.h"
#include "uiframework/QtTestApp.h"

namespace {

class FrameSink : public ISFFrameEvent {
public:
    int OnFrameCreate() override { return 0; }
};

class ChildSink : public ISFChildWndEvent {};

TEST(Frame, CreateTitlesAndPlacesButDoesNotShow) {
    auto app = MakeOffscreenApp();
    CSFQTFrame frame(nullptr);
    // tagRECT is left, top, right, bottom, so 10, 20, 110, 70 gives a 100 x 50 geometry; the title
    // keeps its non-ASCII character.
    EXPECT_EQ(frame.Create(L"cls", L"Rahmen 框", 0, tagRECT{10, 20, 110, 70}, nullptr, nullptr, 0, nullptr), 1);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Rahmen 框"));
    EXPECT_EQ(frame.geometry().size(), QSize(100, 50));
    EXPECT_TRUE(frame.isHidden());
    EXPECT_EQ(frame.CreateChildWnd(), nullptr);
    frame.ShowWindow(1);
    EXPECT_TRUE(frame.isVisible());
    frame.DockControlBar(nullptr, 0, nullptr);
    frame.UIEnableDocking(0);
    frame.SetSkin(nullptr);
    frame.ShowWindow(0);
    EXPECT_FALSE(frame.isVisible());

    // Re-parenting keeps a shown frame shown.
    QWidget parent;
    auto* shown = new CSFQTFrame;
    shown->show();
    // Moving a widget under a new parent hides it in Qt, yet after Create with a parent the frame
    // is still visible to that parent, which also owns it from then on.
    shown->Create(L"", L"", 0, tagRECT{0, 0, 10, 10}, &parent, nullptr, 0, nullptr);
    EXPECT_EQ(shown->parentWidget(), &parent);
    EXPECT_TRUE(shown->isVisibleTo(&parent));
}

TEST(Frame, SinkHoldsTheFramesInterface) {
    auto app = MakeOffscreenApp();
    FrameSink sink;
    CSFQTFrame frame(&sink);
    EXPECT_EQ(sink.GetUIWnd(), static_cast<CSFFrameWnd*>(&frame));
    EXPECT_EQ(frame.GetUIWnd(), static_cast<CSFFrameWnd*>(&frame));
}

TEST(ChildWnd, VisibilityFollowsCreateAndShowWindow) {
    auto app = MakeOffscreenApp();
    ChildSink sink;
    CSFQTChildWnd hidden(&sink);
    EXPECT_EQ(sink.GetUIWnd(), static_cast<CSFChildWnd*>(&hidden));
    // The narrow title bytes come out as the same text as the wide literal; the last argument 0
    // leaves the window hidden, while 1 shows it.
    EXPECT_EQ(hidden.Create(9, "Fenster \xE7\xAA\x97", 0), 1);
    EXPECT_EQ(hidden.windowTitle(), QStringLiteral("Fenster 窗"));
    EXPECT_TRUE(hidden.isHidden());
    hidden.ShowWindow(1);
    EXPECT_TRUE(hidden.isVisible());

    CSFQTChildWnd shown;
    shown.Create(1, "x", 1);
    EXPECT_TRUE(shown.isVisible());
}

}  // namespace
