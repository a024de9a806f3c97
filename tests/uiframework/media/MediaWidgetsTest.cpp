/*
 * Tests the Qt media widgets under the SkinTest fixture. They cover the focus overlay's point
 * list, the image panel's layout, scrolling and double-click reports, and the QMovie-backed
 * animated picture. They also cover the horizontal and vertical scenes' geometry figures, the
 * simulation scene's scaled picture, the graphics-scene slider and bar items, and the factory
 * create and release pairs. Images the widgets load by name are written with WritePng or QFile
 * under SFQTGetSkinPath(), and GrabImage renders a widget so tests can check its pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMovie>
#include <QScrollBar>
#include <QSpinBox>

#include "support/SFQTHelpers.h"
#include "uiframework/SkinTestSupport.h"
#include "media/CSFQTHorizontalScene.h"
#include "media/CSFQTImagePanel.h"
#include "media/CSFQTPictureEx.h"
#include "media/CSFQTSimulationScene.h"
#include "media/CSFQTVerticalScene.h"
#include "media/CSFQTVideoInFocus.h"
#include "media/SFMediaFactory.h"
#include "media/SFSceneItems.h"

namespace {

using MediaWidgetsTest = SkinTest;

// Sends a left-button double-click at a point in the widget's own coordinates.
void DoubleClick(QWidget* widget, QPoint local) {
    SendMouse(widget, QEvent::MouseButtonDblClick, local, Qt::LeftButton, Qt::LeftButton);
}

// The tagRECT right and bottom are inclusive here: 0..199 by 0..149 gives a 200 by 150 widget.
TEST_F(MediaWidgetsTest, FocusOverlayKeepsDistinctPointsAndItsMaximum) {
    CSFQTVideoInFocus overlay(nullptr);
    overlay.Create(L"focus", 0x10000000, tagRECT{0, 0, 199, 149}, nullptr, 1);
    EXPECT_EQ(overlay.size(), QSize(200, 150));
    overlay.SetMode(2);
    GrabImage(&overlay);  // no maximum yet: painted without a scale, nothing divided by 0
    overlay.SetMode(1);
    // In mode 1 a repeated value still returns 1 but is not stored again, so 5, 5, 7 leaves two
    // points with 7 the maximum at index 1.
    for (int v : {5, 5, 7}) EXPECT_EQ(overlay.AddPointY(v), 1);
    EXPECT_EQ(overlay.Points(), (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(overlay.Maximum(), 7);
    EXPECT_EQ(overlay.MaximumIndex(), 1);
    // Adds 1100 values alternating v and -v, all distinct from 5 and 7, which is more than the
    // list keeps; it stops at 1001 points.
    for (int v = 0; v < 1100; ++v) overlay.AddPointY(v % 2 == 0 ? v : -v);
    EXPECT_EQ(overlay.Points().size(), 1001u);
    // Once the list is full, AddPointY refuses further points with 0.
    EXPECT_EQ(overlay.AddPointY(5000), 0);
    // The plot drawn in mode 1 must contain pure green pixels.
    const QImage plot = GrabImage(&overlay);
    int green = 0;
    for (int x = 0; x < plot.width(); ++x)
        for (int y = 0; y < plot.height(); ++y) green += plot.pixelColor(x, y) == QColor(Qt::green) ? 1 : 0;
    EXPECT_GT(green, 0);
    // Mode 0 clears the maximum to 0 but keeps the stored points.
    overlay.SetMode(0);
    EXPECT_EQ(overlay.Maximum(), 0);
    EXPECT_EQ(overlay.Points().size(), 1001u);
}

// Records every path the panel reports through IMGPNL_OnPlayImage.
struct PanelSink : ISFImagePanelEvent {
    void IMGPNL_OnPlayImage(const wchar_t* path) override { played.push_back(path); }
    std::vector<std::wstring> played;
};

TEST_F(MediaWidgetsTest, ImagePanelListsCentresScrollsAndReportsDoubleClicks) {
    PanelSink sink;
    CSFQTImagePanel panel(&sink);
    panel.Create(L"", tagRECT{0, 0, 600, 100}, nullptr, 3);
    panel.show();
    UIImagePanelStyle style;
    style.itemWidth = 80;
    style.itemHeight = 60;
    style.leftMargin = 3;
    style.topMargin = 3;
    style.spacing = 3;
    style.strings[12] = L"FFFFFF";
    // SetSkin returns 1 when given a style and 0 for null.
    ASSERT_EQ(panel.SetSkin(&style), 1);
    EXPECT_EQ(panel.SetSkin(nullptr), 0);
    WritePng("a.png", QSize(8, 6), Qt::red);
    const std::wstring a = (SFQTGetSkinPath() + "a.png").toStdWString();
    // Re-adding the same path under the same name returns 0; the same path under another name, or
    // another path under the same name, is accepted even if the file is missing.
    EXPECT_EQ(panel.AddItem(a.c_str(), L"one", L"jpg", L"10:00", L"10:05"), 1);
    EXPECT_EQ(panel.AddItem(a.c_str(), L"one", L"jpg", L"", L""), 0);
    EXPECT_EQ(panel.AddItem(a.c_str(), L"two", L"jpg", L"", L""), 1);
    EXPECT_EQ(panel.AddItem(L"/missing.png", L"one", L"jpg", L"", L""), 1);
    EXPECT_EQ(panel.GetCount(), 3);
    // Three items of 80 with spacing 3 and margins 3 fit into 400: centred, no scrolling.
    EXPECT_EQ(panel.ScrollBar()->maximum(), 0);
    // The content is 3·80 + 2·3 + 6 = 252 wide; (400 − 252) / 2 = 74, plus the margin 3, puts the
    // first item at x 77.
    EXPECT_EQ(panel.ItemRect(0).left(), (400 - (3 * 80 + 2 * 3 + 6)) / 2 + 3);
    for (int i = 0; i < 5; ++i) panel.AddItem(a.c_str(), std::to_wstring(i).c_str(), L"", L"", L"");
    // Eight items are 8·80 + 7·3 + 6 = 667 wide, so the scroll bar runs to 667 − 400 = 267.
    EXPECT_EQ(panel.ScrollBar()->maximum(), 8 * 80 + 7 * 3 + 6 - 400);
    // Once the panel scrolls, the first item starts at the left margin instead of being centred.
    EXPECT_EQ(panel.ItemRect(0).left(), 3);

    // Item 1 was added with path a, so the sink receives a and the hot path is set to it.
    DoubleClick(&panel, panel.ItemRect(1).center());
    EXPECT_EQ(sink.played, std::vector<std::wstring>{a});
    ASSERT_NE(panel.GetHotImagePath(), nullptr);
    EXPECT_EQ(std::wstring(panel.GetHotImagePath()), a);
    DoubleClick(&panel, QPoint(2, 95));  // empty space
    EXPECT_EQ(panel.GetHotImagePath(), nullptr);
    // The count drops from 8 to 7.
    panel.DelByItemName(L"one");
    EXPECT_EQ(panel.GetCount(), 7);
    panel.ClearItems();
    EXPECT_EQ(panel.GetCount(), 0);
}

// A two-frame GIF of one pixel, red then blue.
QByteArray TwoFrameGif() {
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
    // The array's byte count, not a terminator, sets the length of the returned data.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(MediaWidgetsTest, AnimatedPictureLoadsFromTheSkinAndStartsAndStops) {
    CSFQTPictureEx picture(nullptr);
    // With no movie loaded, SetAnimation reports 0.
    EXPECT_EQ(picture.SetAnimation(1), 0);  // no file yet
    picture.ShowWindow(1);
    picture.Create(L"", 0, tagRECT{0, 0, 19, 9}, nullptr, 1);
    // As with the overlay, the inclusive rect 0..19 by 0..9 becomes 20 by 10.
    EXPECT_EQ(picture.geometry(), QRect(0, 0, 20, 10));
    QFile gif(SFQTGetSkinPath() + "spin.gif");
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(TwoFrameGif());
    gif.close();
    // The name is resolved under the skin path, and the loaded movie starts running at once.
    EXPECT_EQ(picture.Load(L"spin.gif", 0), 1);
    ASSERT_TRUE(picture.Movie()->isValid());
    EXPECT_EQ(picture.Movie()->frameCount(), 2);
    EXPECT_EQ(picture.Movie()->state(), QMovie::Running);
    // SetAnimation(0) pauses rather than stops, and SetAnimation(1) resumes.
    EXPECT_EQ(picture.SetAnimation(0), 1);
    EXPECT_EQ(picture.Movie()->state(), QMovie::Paused);
    EXPECT_EQ(picture.SetAnimation(1), 1);
    EXPECT_EQ(picture.Movie()->state(), QMovie::Running);
    // Loading a missing file still returns 1, but it leaves no playable movie, so SetAnimation
    // then returns 0.
    EXPECT_EQ(picture.Load(L"missing.gif", 0), 1);
    EXPECT_EQ(picture.SetAnimation(1), 0);
}

// The inclusive rect 0..479 by 0..199 gives a 480 by 200 scene with default near and far widths of
// 10 and 15.
TEST_F(MediaWidgetsTest, HorizontalSceneInterpolatesAtTheMarkerAndNeverDividesByEqualWidths) {
    CSFQTHorizontalScene scene(nullptr);
    scene.Create(L"", 0x10000000, tagRECT{0, 0, 479, 199}, nullptr, 1);  // 480 x 200
    EXPECT_DOUBLE_EQ(scene.NearWidth(), 10.0);
    EXPECT_DOUBLE_EQ(scene.FarWidth(), 15.0);
    GrabImage(&scene);
    // Drag the marker from x 300 onto the middle line at x 240 = 40 + (480 - 80) / 2.
    Press(&scene, QPoint(300, 175));
    // A left press on the marker starts a drag.
    EXPECT_TRUE(scene.Dragging());
    MoveHeld(&scene, QPoint(240, 175));
    MoveHeld(&scene, QPoint(10, 175));  // outside: the marker stays
    Release(&scene, QPoint(10, 175));
    // The move to x 10 was ignored, so the marker stays at 240.
    EXPECT_DOUBLE_EQ(scene.MarkerX(), 240.0);
    GrabImage(&scene);
    // On the middle line the marker reports the near width and the near distance.
    EXPECT_DOUBLE_EQ(scene.MarkerWidth(), scene.NearWidth());
    EXPECT_DOUBLE_EQ(scene.MarkerDistance(), scene.NearDistance());

    // After ChangeDis(-1, 30) the near figures read 15 and 10; the far width is 2·30·tan 18°,
    // about 19.49.
    scene.ChangeDis(-1.0, 30.0);
    EXPECT_DOUBLE_EQ(scene.NearDistance(), 15.0);
    EXPECT_DOUBLE_EQ(scene.NearWidth(), 10.0);
    EXPECT_NEAR(scene.FarWidth(), 2 * 30 * std::tan(18 * 3.1415926535 / 180), 1e-9);
    // Near and far become equal; the marker must stay finite, which is what the test's name means
    // by never dividing by equal widths.
    scene.ChangeDis(20.0, 20.0);
    GrabImage(&scene);
    const double before = scene.MarkerX();
    // Widening the scene to 600 leaves the marker's x where it was.
    scene.MoveWindow(0, 0, 600, 200);
    EXPECT_DOUBLE_EQ(scene.MarkerX(), before);
    EXPECT_TRUE(std::isfinite(scene.MarkerX()));
    // A right-button press on the marker does not start a drag.
    Press(&scene, QPoint(static_cast<int>(before), 175), Qt::RightButton);
    EXPECT_FALSE(scene.Dragging());
}

// Records callbacks by name; OnDistanceChanged stores which 1 as the near distance and any other
// value as the far one.
struct VerticalSink : ISFVerticalSceneEvent {
    void OnDistanceChanged(int which, double value) override {
        calls.push_back("distance " + std::to_string(which));
        (which == 1 ? nearDistance : farDistance) = value;
    }
    // The fourth argument is ignored.
    void OnTargetRatioChanged(double groundRatio, double nearR, double farR, double) override {
        ground = groundRatio;
        nearRatio = nearR;
        farRatio = farR;
        calls.push_back("ratio");
    }
    void OnTiltChanged(double tiltAngle, double) override {
        tilt = tiltAngle;
        calls.push_back("tilt");
    }
    void OnViewAngleChanged(double angle) override {
        horizontal = angle;
        calls.push_back("angle");
    }
    std::vector<std::string> calls;
    double nearDistance = 0, farDistance = 0, ground = 0, nearRatio = 0, farRatio = 0, tilt = 0, horizontal = 0;
};

TEST_F(MediaWidgetsTest, VerticalSceneReportsItsDefaultFigures) {
    VerticalSink sink;
    CSFQTVerticalScene scene(&sink);
    // The expected order is the view angle first, then the near distance, then the far distance.
    scene.SetObjectDW(15, 10);  // before SetSkin: reports the angle, lays nothing out
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"angle", "distance 1", "distance 0"}));
    EXPECT_NEAR(sink.horizontal, 36.87, 0.005);
    EXPECT_NEAR(scene.VerticalAngle(), 27.65, 0.005);
    EXPECT_NEAR(scene.FarTopHeight(), 8.65, 0.005);
    // Only the Height label in fields[9] is set; SetSkin returns 1 for a style and 0 for null.
    ImageVericalStyle style;
    style.fields[9] = L"Height";
    ASSERT_EQ(scene.SetSkin(&style), 1);
    EXPECT_EQ(scene.SetSkin(nullptr), 0);
    scene.Create(L"", 0x10000000, tagRECT{0, 0, 599, 399}, nullptr, 1);
    sink.calls.clear();
    // Once created and skinned, the same call also reports the target ratios and ends with the
    // tilt.
    scene.SetObjectDW(15, 10);
    EXPECT_NEAR(sink.nearRatio, 0.538, 0.0005);
    EXPECT_NEAR(sink.farRatio, 0.359, 0.0005);
    EXPECT_NEAR(sink.ground, 0.776, 0.0005);
    EXPECT_NEAR(sink.tilt, -4.61, 0.005);
    EXPECT_EQ(sink.calls.back(), "tilt");

    // Doubling the distance range keeps every distance at its pixel.
    const double nearX = scene.XOfDistance(scene.NearDistance());
    // Raising the range box to 60 doubles the near distance from 15 to 30 and gives a zone length
    // of 15.
    scene.DistanceRangeBox()->setValue(60);
    EXPECT_NEAR(scene.NearDistance(), 30.0, 1e-9);
    EXPECT_NEAR(scene.ZoneLength(), 15.0, 1e-9);
    EXPECT_NEAR(scene.XOfDistance(scene.NearDistance()), nearX, 1e-9);

    scene.SetObjectDW(0, 10);  // no distance to see an object at: refused
    EXPECT_NEAR(scene.NearDistance(), 30.0, 1e-9);
    scene.OnSliderMoved(2, 40);  // the near handle dragged to the pole: distance 0
    // Even with the near distance at 0, the ground and near ratios must not become NaN or
    // infinite.
    EXPECT_TRUE(std::isfinite(sink.ground));
    EXPECT_TRUE(std::isfinite(sink.nearRatio));
}

TEST_F(MediaWidgetsTest, SimulationScenePutsThePictureOnePixelAboveTheBottom) {
    CSFQTSimulationScene scene(nullptr);
    // The inclusive rect 0..99 by 0..99 gives a 100 by 100 scene.
    scene.Create(L"", 0, tagRECT{0, 0, 99, 99}, nullptr, 1);
    const std::wstring name = WritePng("tree.png", QSize(10, 20), Qt::red);
    ImageSimulationlStyle style;
    style.second = name;
    ASSERT_EQ(scene.SetSkin(&style), 1);
    scene.ChangeScale(0, 0, 0.5, 0);  // 50 pixels high, 25 wide
    const QImage image = GrabImage(&scene);
    // The 50-pixel picture spans rows 49 to 98, so the bottom row 99 and row 48 show the
    // background colour.
    EXPECT_EQ(image.pixelColor(50, 98), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 99), QColor(157, 194, 255));
    EXPECT_EQ(image.pixelColor(50, 48), QColor(157, 194, 255));
    EXPECT_EQ(image.pixelColor(50, 49), QColor(Qt::red));
    // At scale 0 no picture is drawn, and row 98 shows background.
    scene.ChangeScale(0, 0, 0, 0);
    EXPECT_EQ(GrabImage(&scene).pixelColor(50, 98), QColor(157, 194, 255));
}

// Logs every reported move as its id and position.
struct SliderLog : ISFSliderEvent {
    void OnSliderMoved(int id, double position) override { moves.emplace_back(id, position); }
    std::vector<std::pair<int, double>> moves;
};

// Sends a left press and then a held move to the item, with no release; scene and item positions
// are the same point.
void Drag(QGraphicsScene& scene, QGraphicsItem* item, QPointF from, QPointF to) {
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setScenePos(from);
    press.setPos(from);
    scene.sendEvent(item, &press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setButtons(Qt::LeftButton);
    move.setScenePos(to);
    move.setPos(to);
    scene.sendEvent(item, &move);
}

TEST_F(MediaWidgetsTest, SliderHandlesClampAndBarsIgnoreDragsOutsideTheirRange) {
    QGraphicsScene scene;
    SliderLog log;
    // Slider with id 4, clamped to 20..200.
    auto* slider = new CSFQTVSliderItem(4, true);
    slider->SetSink(&log);
    slider->SetRange(20, 200);
    scene.addItem(slider);
    // A drag to y 500 is reported once, clamped to the upper limit 200.
    Drag(scene, slider, {5, 100}, {5, 500});
    ASSERT_EQ(log.moves.size(), 1u);
    EXPECT_EQ(log.moves[0], std::make_pair(4, 200.0));

    // A bar item with id 0.
    auto* bar = new CSFQTPixmapItem(0, true);
    scene.addItem(bar);
    Drag(scene, bar, {5, 100}, {5, 120});  // no range and no sink: stays inert
    bar->SetSink(&log);
    bar->SetRange(50, 150);
    // Even with a range and a sink, this drag adds no move report.
    Drag(scene, bar, {5, 100}, {5, 300});
    EXPECT_EQ(log.moves.size(), 1u);

    // A 238-pixel-high picture placed at y 10 ends at 248.
    WritePng("bar.png", QSize(10, 238), Qt::red);
    bar->LoadPicture(L"bar.png");
    bar->Place(30, 10);
    for (double height : {100.0, 20.0, 180.0}) {
        bar->StretchToHeight(height);
        // Each stretch keeps the bottom edge at 248 and moves only the top.
        EXPECT_DOUBLE_EQ(bar->offset().y() + bar->pixmap().height(), 248.0) << height;
    }
}

TEST_F(MediaWidgetsTest, FactoriesCreateHiddenWidgetsAndReleaseThemOnce) {
    QWidget parent;
    CSFPlayProgressPanel* panel = SFCreatePlayProgressPanel(nullptr);
    CSFVideoWindow* window = SFCreateVideoWindow(0, nullptr, 2, 2);
    CSFImagePanel* images = SFCreateImagePanel(nullptr);
    CSFPictureEx* picture = SFCreatePictureEx(nullptr);
    CSFVideoInFocus* overlay = SFCreateVideoInFocus();
    CSFHorizontalScene* horizontal = SFCreateHorizontalScene();
    CSFVerticalScene* vertical = SFCreateVerticalScene(nullptr);
    CSFSimulationScene* simulation = SFCreateSimulationScene();
    for (void* created : {static_cast<void*>(panel), static_cast<void*>(window), static_cast<void*>(images),
                          static_cast<void*>(picture), static_cast<void*>(overlay), static_cast<void*>(horizontal),
                          static_cast<void*>(vertical), static_cast<void*>(simulation)})
        ASSERT_NE(created, nullptr);
    // Factory widgets start hidden.
    EXPECT_TRUE(dynamic_cast<QWidget*>(window)->isHidden());
    EXPECT_NE(dynamic_cast<QLabel*>(picture), nullptr);
    // A widget with a parent is left to it; the others are deleted.
    window->Create(L"", tagRECT{0, 0, 100, 100}, &parent, 1);
    SFReleaseVideoWindow(window);
    // After release the window is still the parent's only child.
    EXPECT_EQ(parent.children().size(), 1u);
    SFReleasePlayProgressPanel(panel);
    SFReleaseImagePanel(images);
    SFReleasePictureEx(picture);
    SFReleaseVideoInFocus(overlay);
    SFReleaseHorizontalScene(horizontal);
    SFReleaseVerticalScene(vertical);
    SFReleaseSimulationScene(simulation);
    // Releasing null is accepted.
    SFReleaseVideoWindow(nullptr);
}

}  // namespace
