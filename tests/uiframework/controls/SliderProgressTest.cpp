/*
 * Tests the image-skinned slider and the progress bar. WriteSliderSkin paints one image with two
 * groove strips and four handle states and cuts it into six pieces. SliderFixture loads that skin
 * into a 200 x 20 slider before Create, and the Send helpers deliver synthetic mouse and wheel
 * events straight to the widget. The slider cases check how pointer positions map to values, when
 * the sink is told, what is drawn, how the order of SetSkin and Create matters, and how missing
 * images and an empty range are handled. The progress cases check range, percentage text, ignored
 * steps and skinned images.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include "controls/CSFQTProgressCtrl.h"
#include "controls/CSFQTSliderCtrl.h"
#include "uiframework/QtTestApp.h"
#include "support/SFQTHelpers.h"
#include "uiframework/SkinFolder.h"

namespace {

constexpr DWORD kVisible = 0x10000000;

const QColor kGrooveLeft(0, 200, 0);
const QColor kGrooveRight(100, 100, 100);
const QColor kHandleNormal(255, 0, 0);
const QColor kHandleHover(255, 255, 0);
const QColor kHandlePressed(255, 0, 255);
const QColor kHandleDisabled(0, 255, 255);

// One image holding the six pieces. A rectangle x,y,w,h cuts w + 1 by h + 1 pixels, so
// "0,12,19,9" is a 20 x 10 handle.
ImageSliderStyle WriteSliderSkin(SkinFolder& skin, int grooveWidth) {
    // The image is at least 80 wide so that all four 20-column handle bands fit. Rows 0..5 hold
    // the left groove, rows 6..11 the right groove, and rows 12..21 the handles.
    skin.AddPainted(QStringLiteral("slider.png"), std::max(grooveWidth, 80), 22, [](int x, int y) {
        if (y < 6) return kGrooveLeft;
        if (y < 12) return kGrooveRight;
        if (x < 20) return kHandleNormal;
        if (x < 40) return kHandleHover;
        if (x < 60) return kHandlePressed;
        if (x < 80) return kHandleDisabled;
        return QColor(0, 0, 0);
    });
    ImageSliderStyle style;
    style.image = L"slider.png";
    // For a width of 200 this gives "0,0,199,5", a 200 x 6 strip. The six entries are left groove,
    // right groove, then normal, hover, pressed and disabled handle.
    const std::wstring w = std::to_wstring(grooveWidth - 1);
    style.pieceRects[0] = L"0,0," + w + L",5";
    style.pieceRects[1] = L"0,6," + w + L",5";
    style.pieceRects[2] = L"0,12,19,9";
    style.pieceRects[3] = L"20,12,19,9";
    style.pieceRects[4] = L"40,12,19,9";
    style.pieceRects[5] = L"60,12,19,9";
    return style;
}

class SliderSink : public ISFSliderCtrlEvent {
public:
    std::vector<int> values;
    // Every report must carry id 77, the id the slider tests create with.
    void SF_OnSliderPos(int id, int value) override {
        EXPECT_EQ(id, 77);
        values.push_back(value);
    }
};

// The event is delivered synchronously at (x, 10), with its global position derived from the
// widget. Press holds the button it presses, Release holds none, and Drag moves with the left
// button held.
void Send(QWidget* w, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(x, 10);
    QMouseEvent event(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
void Press(QWidget* w, int x, Qt::MouseButton b = Qt::LeftButton) { Send(w, QEvent::MouseButtonPress, x, b, b); }
void Release(QWidget* w, int x, Qt::MouseButton b = Qt::LeftButton) {
    Send(w, QEvent::MouseButtonRelease, x, b, Qt::NoButton);
}
void Drag(QWidget* w, int x) { Send(w, QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton); }

void Wheel(QWidget* w, int delta) {
    const QPointF local(100, 10);
    // A vertical angle delta of 120 is one wheel notch up.
    QWheelEvent event(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &event);
}

// A 200 x 20 slider with a 20-pixel handle over 0..100, reporting to its sink as id 77.
class SliderFixture : public ::testing::Test {
protected:
    // The skin is set before Create, so the groove pieces are stretched to the control's width.
    void MakeSlider(SLIDER_RESPONSE_MODE mode) {
        style = WriteSliderSkin(skin, 200);
        slider = new CSFQTSliderCtrl(&sink);
        ASSERT_EQ(slider->SetSkin(&style), 1);
        ASSERT_EQ(slider->Create(kVisible, tagRECT{0, 0, 200, 20}, &host, 77, mode), 1);
        host.resize(220, 40);
        host.show();
    }

    std::unique_ptr<QApplication> app = MakeOffscreenApp();
    SkinFolder skin;
    ImageSliderStyle style;
    QWidget host;
    SliderSink sink;
    CSFQTSliderCtrl* slider = nullptr;  // owned by host
};

TEST_F(SliderFixture, PressJumpsToTheValueUnderThePointerClampedToTheRange) {
    MakeSlider(SF_SLIDER_RESPONSE_ON_CHANGE);
    struct Case {
        int x;
        int value;
    };
    // The track is 200 minus the 20-pixel handle, 180 pixels starting at x = 10. For example, x =
    // 110 gives (110 - 10) * 100 / 180 = 55.6, rounded to 56. Positions outside the track are
    // clamped to 0 or 100.
    const Case cases[] = {{100, 50}, {110, 56}, {5, 0}, {195, 100}, {-40, 0}, {400, 100}};
    for (const Case& c : cases) {
        Press(slider, c.x);
        EXPECT_EQ(slider->GetPos(), c.value) << "x = " << c.x;
        Release(slider, c.x);
    }
    // Every change was reported at once; the presses that changed nothing reported nothing.
    EXPECT_EQ(sink.values, (std::vector<int>{50, 56, 0, 100, 0, 100}));
    // Already at 100, so this press changes nothing and reports nothing.
    Press(slider, 400);
    Press(slider, 50, Qt::RightButton);  // other buttons are swallowed
    EXPECT_EQ(slider->GetPos(), 100);
    EXPECT_EQ(sink.values.size(), 6u);
}

TEST_F(SliderFixture, DragFollowsThePointerAndShowsThePercentage) {
    MakeSlider(SF_SLIDER_RESPONSE_ON_CHANGE);
    slider->SetRange(0, 200, 1);
    int lo = -1, hi = -1;
    slider->GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 200);
    // x = 10 maps to 0, the starting value, so the press reports nothing.
    Press(slider, 10);
    Drag(slider, 55);  // (55 - 10) * 200 / 180 = 50
    EXPECT_EQ(slider->GetPos(), 50);
    // The tip shows 50 of 0..200 as a percentage.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("25%"));
    slider->SetTooltipEnable(1, 1);
    Drag(slider, 100);
    EXPECT_EQ(slider->GetPos(), 100);
    // After SetTooltipEnable(1, 1) the tip shows the raw value instead of a percentage.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("100"));
    Release(slider, 100);
    Drag(slider, 190);  // no longer dragging
    EXPECT_EQ(slider->GetPos(), 100);
    EXPECT_EQ(sink.values, (std::vector<int>{50, 100}));
}

TEST_F(SliderFixture, ReleaseModeReportsOncePerReleaseAndIgnoresTheWheel) {
    MakeSlider(SF_SLIDER_RESPONSE_ON_RELEASE);
    Press(slider, 100);
    Drag(slider, 150);
    // In release mode nothing is reported while the pointer moves.
    EXPECT_TRUE(sink.values.empty());
    Release(slider, 150);
    Press(slider, 150);
    Release(slider, 150);
    // 140 * 100 / 180 is 77.8, rounded to 78. The second press and release report 78 again
    // although nothing changed, so release mode reports once per release.
    EXPECT_EQ(sink.values, (std::vector<int>{(150 - 10) * 100 / 180 + 1, 78}));
    Wheel(slider, 120);
    // In release mode the wheel neither moves the slider nor reports.
    EXPECT_EQ(slider->GetPos(), 78);
    EXPECT_EQ(sink.values.size(), 2u);
}

TEST_F(SliderFixture, WheelReportsEvenAtTheEndAndArrowKeysNeverMove) {
    MakeSlider(SF_SLIDER_RESPONSE_ON_CHANGE);
    slider->SetPos(100);
    EXPECT_TRUE(sink.values.empty());  // SetPos reports nothing
    Wheel(slider, 120);
    EXPECT_EQ(slider->GetPos(), 100);
    // A wheel notch at the maximum is still reported, with the value unchanged.
    EXPECT_EQ(sink.values, (std::vector<int>{100}));

    slider->SetPos(50);
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(slider->GetPos(), 50);
    QTest::keyClick(slider, Qt::Key_PageUp);
    // Page Up moves the value, but the unchanged report count below shows the move is not
    // reported.
    EXPECT_NE(slider->GetPos(), 50);
    EXPECT_EQ(sink.values.size(), 1u);
}

TEST_F(SliderFixture, DrawsGrooveAndHandleFromTheSkinPieces) {
    MakeSlider(SF_SLIDER_RESPONSE_ON_CHANGE);
    // The handle spans x = 90..109 and rows 5..14, so the probes just inside and just outside it
    // test both edges.
    slider->SetPos(50);  // handle centre at 50 * 180 / 100 + 10 = 100, top at (20 - 10) / 2
    QImage image = GrabImage(slider);
    // Setting SF_KEEP_GRABS keeps the grab on disk so a failure can be inspected.
    if (qEnvironmentVariableIsSet("SF_KEEP_GRABS")) image.save(QStringLiteral("/tmp/slider.png"));
    EXPECT_EQ(image.pixelColor(20, 2), kGrooveLeft);
    EXPECT_EQ(image.pixelColor(180, 2), kGrooveRight);
    EXPECT_EQ(image.pixelColor(91, 8), kHandleNormal);
    EXPECT_EQ(image.pixelColor(108, 14), kHandleNormal);
    EXPECT_NE(image.pixelColor(89, 8), kHandleNormal);
    EXPECT_NE(image.pixelColor(110, 8), kHandleNormal);

    // The left groove piece runs only up to the handle centre.
    slider->SetPos(0);  // handle centre at 10: the groove left of it is all right-hand piece
    image = GrabImage(slider);
    EXPECT_EQ(image.pixelColor(5, 8), kHandleNormal);
    EXPECT_EQ(image.pixelColor(20, 2), kGrooveRight);

    slider->EnableWindow(0);
    // A disabled slider draws the disabled handle piece.
    EXPECT_EQ(GrabImage(slider).pixelColor(5, 8), kHandleDisabled);
}

TEST(Slider, GroovePiecesSpanTheControlOnlyWhenSkinnedBeforeCreate) {
    auto app = MakeOffscreenApp();
    SkinFolder skin;
    ImageSliderStyle style = WriteSliderSkin(skin, 100);
    QWidget host;
    auto* before = new CSFQTSliderCtrl(nullptr);
    before->SetSkin(&style);
    before->Create(kVisible, tagRECT{0, 0, 200, 20}, &host, 1, SF_SLIDER_RESPONSE_ON_CHANGE);
    auto* after = new CSFQTSliderCtrl(nullptr);
    after->Create(kVisible, tagRECT{0, 30, 200, 50}, &host, 2, SF_SLIDER_RESPONSE_ON_CHANGE);
    after->SetSkin(&style);
    // Skinned before Create, the groove is stretched to the 200-pixel control. Skinned after
    // Create, it keeps the 100-pixel width of its image rectangle.
    EXPECT_EQ(before->GetPiece(CSFQTSliderCtrl::GrooveLeft)->width(), 200);
    EXPECT_EQ(after->GetPiece(CSFQTSliderCtrl::GrooveLeft)->width(), 100);
    EXPECT_EQ(after->GetPiece(CSFQTSliderCtrl::HandleNormal)->size(), QSize(20, 10));
    // A null style returns 0 and keeps the pieces loaded earlier.
    EXPECT_EQ(after->SetSkin(nullptr), 0);
    EXPECT_NE(after->GetPiece(CSFQTSliderCtrl::HandleNormal), nullptr);
}

TEST(Slider, WithoutSkinOrWithMissingImagesNothingIsDrawnAndNothingBreaks) {
    auto app = MakeOffscreenApp();
    SkinFolder skin;
    QWidget host;
    host.resize(220, 40);
    auto* slider = new CSFQTSliderCtrl(nullptr);
    ImageSliderStyle missing;
    missing.image = L"absent.png";
    // SetSkin returns 1 even when the image does not load; no pieces are then available.
    EXPECT_EQ(slider->SetSkin(&missing), 1);
    slider->Create(kVisible, tagRECT{0, 0, 200, 20}, &host, 1, SF_SLIDER_RESPONSE_ON_CHANGE);
    host.show();
    EXPECT_EQ(slider->GetPiece(CSFQTSliderCtrl::HandleNormal), nullptr);
    const QImage image = GrabImage(slider);
    // With no pieces drawn, the middle of the control matches its corner.
    EXPECT_EQ(image.pixelColor(100, 10), image.pixelColor(1, 1));  // a plain background
    // Without a handle piece the whole width is the track.
    Press(slider, 100);
    // Without a handle piece the track is the full 200 pixels, so x = 100 gives 50.
    EXPECT_EQ(slider->GetPos(), 50);
    // An empty range: a drag with the percentage tip must not divide by zero.
    slider->SetRange(5, 5, 0);
    Drag(slider, 150);
    EXPECT_EQ(slider->GetPos(), 5);
    // With minimum equal to maximum the tip reports 100%.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("100%"));
    Release(slider, 150);
}

TEST(Slider, OutlivesItsOwnStyleUnderAnApplicationStyleSheet) {
    auto app = MakeOffscreenApp();
    // An application-wide style sheet makes Qt wrap the widgets' styles, which is why the teardown
    // below is exercised.
    app->setStyleSheet(QStringLiteral("QWidget { color: black; }"));
    SkinFolder skin;
    ImageSliderStyle style = WriteSliderSkin(skin, 200);
    auto host = std::make_unique<QWidget>();
    host->resize(220, 40);
    auto* slider = new CSFQTSliderCtrl(nullptr);
    slider->SetSkin(&style);
    slider->Create(kVisible, tagRECT{0, 0, 200, 20}, host.get(), 1, SF_SLIDER_RESPONSE_ON_CHANGE);
    host->show();
    slider->setFocus();
    EXPECT_EQ(GrabImage(slider).pixelColor(5, 8), kHandleNormal);
    host.reset();  // the toolkit still reaches the slider's style while tearing it down
    // The test passes if the teardown and the remaining events complete without a crash.
    QCoreApplication::processEvents();
}

TEST(Slider, ControlNoWiderThanItsHandleStaysAtTheMinimum) {
    auto app = MakeOffscreenApp();
    SkinFolder skin;
    ImageSliderStyle style = WriteSliderSkin(skin, 20);
    QWidget host;
    SliderSink sink;
    auto* slider = new CSFQTSliderCtrl(&sink);
    slider->SetSkin(&style);
    // A 20-wide control leaves a track of zero pixels for the 20-pixel handle.
    slider->Create(kVisible, tagRECT{0, 0, 20, 20}, &host, 77, SF_SLIDER_RESPONSE_ON_CHANGE);
    slider->SetPos(30);
    Press(slider, 15);
    // SetPos(30) reported nothing. The press lands at 0 and that change is reported.
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_EQ(sink.values, (std::vector<int>{0}));
}

TEST(Progress, RangePositionAndCentredPercentage) {
    auto app = MakeOffscreenApp();
    QWidget host;
    auto* bar = new CSFQTProgressCtrl(nullptr);
    // The id given to Create is read back by GetCtrlId.
    ASSERT_EQ(bar->Create(kVisible, tagRECT{0, 0, 200, 20}, &host, 1113), 1);
    EXPECT_EQ(bar->GetCtrlId(), 1113);
    bar->SetRange(0, 200);
    bar->SetPos(50);
    EXPECT_EQ(bar->GetPos(), 50);
    int lo = -1, hi = -1;
    bar->GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 200);
    // 50 of 0..200 is shown as 25%, centred both ways.
    EXPECT_EQ(bar->text(), QStringLiteral("25%"));
    EXPECT_EQ(bar->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    // Stepping is not supported: both calls return 0 and the position stays at 50.
    EXPECT_EQ(bar->SetStep(10), 0);
    EXPECT_EQ(bar->StepIt(), 0);
    EXPECT_EQ(bar->GetPos(), 50);
    EXPECT_EQ(bar->ModifyStyleEx(0x20000, 0, 32), 1);
    bar->SetPos(500);  // outside the range: the toolkit keeps the value
    EXPECT_EQ(bar->GetPos(), 50);
    bar->SetTextVisible(0);
    EXPECT_FALSE(bar->isTextVisible());
    tagRECT r{0, 0, 99, 9};
    bar->MoveWindow(&r);
    // MoveWindow counts both edges, so {0, 0, 99, 9} becomes 100 x 10.
    EXPECT_EQ(bar->size(), QSize(100, 10));
}

TEST(Progress, SkinPaintsChunkAndBackgroundImages) {
    auto app = MakeOffscreenApp();
    SkinFolder skin;
    skin.AddSolid(QStringLiteral("chunk.png"), 4, 4, QColor(220, 30, 30));
    skin.AddSolid(QStringLiteral("back.png"), 4, 4, QColor(30, 30, 220));
    QWidget host;
    host.resize(220, 40);
    auto* bar = new CSFQTProgressCtrl(nullptr);
    // A null style returns 0; a real style yields a style sheet naming the image under the skin
    // path.
    EXPECT_EQ(bar->SetSkin(nullptr), 0);
    ImageProgressCtrlStyle style{L"chunk.png", L"back.png"};
    EXPECT_NE(bar->SetSkin(&style), 0);
    EXPECT_TRUE(bar->styleSheet().contains(SFQTGetSkinPath() + QStringLiteral("chunk.png")));
    bar->Create(kVisible, tagRECT{0, 0, 200, 20}, &host, 1);
    bar->SetRange(0, 100);
    bar->SetPos(50);
    // The text is hidden so it cannot cover the probed pixels.
    bar->SetTextVisible(0);
    host.show();
    const QImage image = GrabImage(bar);
    if (qEnvironmentVariableIsSet("SF_KEEP_GRABS")) image.save(QStringLiteral("/tmp/progress.png"));
    // At 50% the chunk image fills the left half (x = 30) and the background image shows on the
    // right (x = 170).
    EXPECT_EQ(image.pixelColor(30, 10), QColor(220, 30, 30));
    EXPECT_EQ(image.pixelColor(170, 10), QColor(30, 30, 220));
}

}  // namespace
