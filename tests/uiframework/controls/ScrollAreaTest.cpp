/*
 * Tests the scroll area that wraps a content widget of a given size. The fixture runs SkinTest's
 * setup first and its teardown last, builds a 400 x 400 top widget and an area that is not yet
 * created, and each test calls Create with a view rectangle and a content size. Settle pumps
 * posted and pending events so the layout and the scroll bar visibility are current before
 * checking them. Content returns the inner widget exposed through GetUIWnd, which is where the
 * application places its own controls.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "controls/CSFQTScrollArea.h"
#include "uiframework/SkinTestSupport.h"

namespace {

// Passed as the style to Create, this makes the area visible at once; a style of 0 leaves it
// hidden until ShowWindow.
constexpr DWORD kVisible = 0x10000000;

class ScrollFixture : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        top = std::make_unique<QWidget>();
        top->resize(400, 400);
        area = new CSFQTScrollArea(nullptr);
        EXPECT_EQ(area->IsWindow(), 1);  // even before Create
        top->show();
    }
    void TearDown() override {
        // The top widget is destroyed before the base teardown, taking the area and its content
        // with it.
        top.reset();
        SkinTest::TearDown();
    }
    QWidget* Content() { return static_cast<QWidget*>(area->GetUIWnd()); }
    // Lets the area lay itself out after a size change.
    void Settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> top;
    CSFQTScrollArea* area = nullptr;  // owned by top after Create
};

TEST_F(ScrollFixture, ContentLargerThanTheViewScrolls) {
    // The arguments are style, view rectangle, content width and height, parent and id. A 200 x
    // 100 view over 200 x 300 content needs a vertical bar.
    ASSERT_EQ(area->Create(kVisible, tagRECT{0, 0, 200, 100}, 200, 300, top.get(), 3), 1);
    EXPECT_EQ(area->IsWindowVisible(), 1);
    Settle();
    EXPECT_EQ(area->widget(), Content());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());

    // A control of the application placed low in the content comes into view by scrolling.
    auto* low = new QWidget(Content());
    low->setGeometry(10, 250, 20, 20);
    // Scrolling to the end moves the content up, so its y becomes negative and the child at
    // 250..270 falls inside the viewport.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    Settle();
    EXPECT_LT(Content()->y(), 0);
    EXPECT_GE(low->mapTo(area->viewport(), QPoint(0, 0)).y(), 0);
    EXPECT_LE(low->mapTo(area->viewport(), QPoint(0, 20)).y(), area->viewport()->height());

    // With 0 the vertical bar is hidden even though the content is still taller than the view.
    area->SetEnableScrollBar(0);
    Settle();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

TEST_F(ScrollFixture, ContentSmallerThanTheViewFillsItWithoutBars) {
    ASSERT_EQ(area->Create(kVisible, tagRECT{0, 0, 200, 100}, 200, 300, top.get(), 3), 1);
    // Content of 100 x 50 is stretched to fill the 200 x 100 view, so neither bar is needed.
    area->ResizeScrollArea(100, 50);
    Settle();
    EXPECT_EQ(Content()->size(), QSize(200, 100));
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());

    area->SetEnableScrollBar(1);  // shown even though nothing needs scrolling
    Settle();
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());

    // Wider content than the view scrolls sideways only.
    area->SetEnableScrollBar(0);
    // 500 is wider than the 200-pixel view, but 50 still fits its height.
    area->ResizeScrollArea(500, 50);
    Settle();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

TEST_F(ScrollFixture, RectanglesOfCreateAndMoveWindow) {
    // Create takes right minus left, giving 99 x 49, while MoveWindow with the same rectangle
    // counts both edges and gives 100 x 50. Style 0 leaves the area hidden.
    ASSERT_EQ(area->Create(0, tagRECT{10, 10, 109, 59}, 20, 20, top.get(), 3), 1);
    EXPECT_EQ(area->geometry(), QRect(10, 10, 99, 49));
    EXPECT_EQ(area->IsWindowVisible(), 0);
    tagRECT rect{10, 10, 109, 59};
    area->MoveWindow(&rect);
    EXPECT_EQ(area->geometry(), QRect(10, 10, 100, 50));
    area->ShowWindow(1);
    EXPECT_EQ(area->IsWindowVisible(), 1);
    // The wide string with a non-ASCII letter must come through as the same Unicode text.
    area->SetToolTipText(L"Bereich ä");
    EXPECT_EQ(area->toolTip(), QString::fromUtf8("Bereich ä"));
    area->SetEnabled(0);
    EXPECT_FALSE(area->isEnabled());
}

TEST_F(ScrollFixture, SkinTilesTheBackgroundOfTheContent) {
    // Without a style no background path is kept.
    area->SetSkin(nullptr);
    EXPECT_TRUE(area->BackgroundPath().isEmpty());
    ScrollAreaStyle style;
    // A 4 x 4 solid image is written into the test's skin folder; SetSkin keeps a full path that
    // ends in its name.
    style.background = WritePng("tile.png", QSize(4, 4), QColor(12, 34, 56));
    area->SetSkin(&style);
    EXPECT_TRUE(area->BackgroundPath().endsWith("/tile.png"));
    ASSERT_EQ(area->Create(kVisible, tagRECT{0, 0, 120, 80}, 100, 60, top.get(), 3), 1);
    Settle();
    // The small tile is repeated across the content, so both the near and the far corner show its
    // colour.
    const QImage shown = GrabImage(Content());
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(12, 34, 56));
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(12, 34, 56));
}

TEST_F(ScrollFixture, TheApplicationsControlsDieWithTheArea) {
    ASSERT_EQ(area->Create(kVisible, tagRECT{0, 0, 120, 80}, 100, 60, top.get(), 3), 1);
    // QPointer becomes null when the widget it watches is deleted.
    QPointer<QWidget> child = new QWidget(Content());
    top.reset();
    EXPECT_TRUE(child.isNull());
}

}  // namespace
