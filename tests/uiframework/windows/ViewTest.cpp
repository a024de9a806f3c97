/*
 * Drives CSFQTView through its sink and its widget: Create with a framework rectangle, commands
 * from hosted controls dispatched through the sink's message map, mouse presses and sizes reported
 * to the sink, painting of colour, frame and skin image, placement of adopted child widgets, and
 * the round-corner mask. Each test starts an offscreen application, and views are children of a
 * plain top widget, which deletes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "windows/CSFQTView.h"
#include "uiframework/QtTestApp.h"
#include "interfaces/SFCustomEvent.h"
#include "uiframework/SkinFolder.h"

namespace {

// Style bit that Create reads as visibility; a style of 0 leaves the view hidden.
constexpr DWORD kVisible = 0x10000000;

// Records each callback it receives so a test can compare the order of calls; its message map
// sends command 1 to OnOk and commands 100 through 110 to OnRange, which gets the id as its
// LPARAM.
class ViewSink : public ISFViewEvent {
public:
    std::vector<std::string> calls;
    std::vector<tagPOINT> points;
    QSize lastSize;

    void OnOk() { calls.push_back("ok"); }
    void OnRange(WPARAM, LPARAM id) { calls.push_back("range " + std::to_string(id)); }

    const SF_MSGMAP* GetSFMessageMap() const override {
        static constexpr SF_MSGMAP_ENTRY entries[] = {
            SFMsgMapEntry<&ViewSink::OnOk>(SF_WM_COMMAND, 0, 1, 1),
            SFMsgMapEntry<&ViewSink::OnRange>(SF_WM_COMMAND, 0, 100, 110, SFSig_vwl),
            SFMsgMapEnd(),
        };
        static constexpr SF_MSGMAP map{entries};
        return &map;
    }
    int OnCreate() override {
        calls.push_back("create");
        return 0;
    }
    void OnDestroy() override { calls.push_back("destroy"); }
    void OnSize(UINT, int cx, int cy) override { lastSize = QSize(cx, cy); }
    void OnLButtonDown(UINT, tagPOINT p) override {
        calls.push_back("down");
        points.push_back(p);
    }
    void OnLButtonDblClk(UINT, tagPOINT p) override {
        calls.push_back("dblclk");
        points.push_back(p);
    }
};

// Stands in for the framework's button: on a click it sends (273, 0, 0, id) to its parent,
// as every framework control that reports a command does.
QPushButton* CommandButton(QWidget* parent, int id) {
    auto* button = new QPushButton(QStringLiteral("OK"), parent);
    QObject::connect(button, &QPushButton::clicked, [button, id] {
        CSFCustomEvent event(SF_WM_COMMAND, 0, nullptr, id);
        QCoreApplication::sendEvent(button->parentWidget(), &event);
    });
    return button;
}

TEST(View, ClickOfAHostedControlReachesTheSinksMessageMap) {
    auto app = MakeOffscreenApp();
    ViewSink sink;  // outlives the view
    QWidget top;
    auto* view = new CSFQTView(&sink);
    // Create returns 1 and has already called OnCreate on the sink when it returns.
    ASSERT_EQ(view->Create(L"", L"page", kVisible, tagRECT{0, 0, 199, 99}, &top, 5), 1);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"create"}));
    // The application gives its controls the view through the sink.
    auto* ok = CommandButton(static_cast<QWidget*>(sink.GetUIWnd()), 1);
    // Id 105 falls inside the 100 to 110 range entry; id 50 matches no entry and is dropped, so
    // only two more calls are recorded.
    auto* ranged = CommandButton(view, 105);
    auto* unmapped = CommandButton(view, 50);
    ok->setGeometry(10, 10, 60, 24);
    ranged->setGeometry(80, 10, 60, 24);
    unmapped->setGeometry(150, 10, 40, 24);
    top.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::mouseClick(ranged, Qt::LeftButton);
    QTest::mouseClick(unmapped, Qt::LeftButton);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"create", "ok", "range 105"}));

    // Another kind of custom event is not taken for the framework's.
    QEvent foreign(static_cast<QEvent::Type>(QEvent::registerEventType()));
    QCoreApplication::sendEvent(view, &foreign);
    EXPECT_EQ(sink.calls.size(), 3u);
}

TEST(View, WithoutSinkItStillLaysOutAndReportsNothing) {
    auto app = MakeOffscreenApp();
    QWidget top;
    auto* view = new CSFQTView(nullptr);
    // Right and bottom of the rectangle are inclusive: {0, 0, 68, 700} gives 69 by 701. Without
    // the visible bit the view starts hidden, and the command sent below with no sink is dropped.
    EXPECT_EQ(view->Create(L"", L"", 0, tagRECT{0, 0, 68, 700}, &top, 1), 1);
    EXPECT_EQ(view->size(), QSize(69, 701));
    EXPECT_EQ(view->isShow(), 0);
    CSFCustomEvent event(SF_WM_COMMAND, 0, nullptr, 1);
    QCoreApplication::sendEvent(view, &event);
    view->ShowWindow(1);
    top.show();
    EXPECT_EQ(view->isShow(), 1);
    // The view has a parent, so it is not a top-level window.
    EXPECT_EQ(view->isWindow(), 0);
}

TEST(View, SinkKnowsTheWindowUntilTheViewIsGone) {
    auto app = MakeOffscreenApp();
    ViewSink sink;
    {
        QWidget top;
        auto* view = new CSFQTView(&sink);
        // The sink learns its window when the view is constructed, before Create.
        EXPECT_EQ(sink.GetUIWnd(), static_cast<QWidget*>(view));
        EXPECT_EQ(view->GetUIWnd(), static_cast<QWidget*>(view));
        view->Create(L"", L"", kVisible, tagRECT{0, 0, 9, 9}, &top, 1);
    }
    // Deleting top deletes the view, which calls OnDestroy last and leaves the sink with a null
    // window.
    EXPECT_EQ(sink.calls.back(), "destroy");
    EXPECT_EQ(sink.GetUIWnd(), nullptr);
}

TEST(View, PressesAndSizesReachTheSink) {
    auto app = MakeOffscreenApp();
    ViewSink sink;  // outlives the view
    QWidget top;
    top.resize(400, 400);
    auto* view = new CSFQTView(&sink);
    // {100, 200, 199, 299} places a 100 by 100 view at (100, 200) in top.
    view->Create(L"", L"", kVisible, tagRECT{100, 200, 199, 299}, &top, 1);
    top.show();
    EXPECT_EQ(sink.lastSize, QSize(100, 100));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(3, 4));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(3, 4));
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(3, 4));
    ASSERT_GE(sink.points.size(), 2u);
    EXPECT_EQ(sink.calls[1], "down");
    // The press at (3, 4) in the view reaches the sink in the parent's coordinates, (103, 204),
    // while the double click below stays in view coordinates.
    EXPECT_EQ(sink.points[0].x, 103);
    EXPECT_EQ(sink.points[0].y, 204);
    EXPECT_EQ(sink.calls.back(), "dblclk");
    EXPECT_EQ(sink.points.back().x, 3);
    EXPECT_EQ(sink.points.back().y, 4);
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(3, 4));
    // Only the left button is reported; a right press adds no call.
    EXPECT_EQ(sink.calls.back(), "dblclk");

    view->MoveWindow(10, 20, 50, 60);
    EXPECT_EQ(sink.lastSize, QSize(50, 60));
    EXPECT_TRUE(view->isVisible());
    tagRECT client{};
    view->GetViewClientRect(&client);
    // The client rect is inclusive too: 50 by 60 gives right 49 and bottom 59.
    EXPECT_EQ(client.right, 49);
    EXPECT_EQ(client.bottom, 59);
    tagRECT window{};
    view->GetViewWindowRect(&window);
    const QPoint origin = top.mapToGlobal(QPoint(10, 20));
    EXPECT_EQ(window.left, origin.x());
    EXPECT_EQ(window.bottom, origin.y() + 59);
    tagPOINT p{origin.x() + 7, origin.y() + 8};
    view->Screen2Client(&p);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 8);
}

TEST(View, PaintsColourImageAndFrame) {
    auto app = MakeOffscreenApp();
    SkinFolder skin;
    skin.AddSolid(QStringLiteral("page.png"), 4, 4, QColor(250, 200, 0));
    QWidget top;
    top.resize(120, 120);
    top.setAutoFillBackground(true);
    QPalette p = top.palette();
    p.setColor(QPalette::Window, QColor(255, 0, 0));
    top.setPalette(p);
    auto* view = new CSFQTView(nullptr);
    view->Create(L"", L"", kVisible, tagRECT{10, 10, 109, 109}, &top, 1);
    top.show();
    // With no colour, image or frame set, the view paints its own default fill over the parent.
    EXPECT_EQ(GrabImage(&top).pixelColor(50, 50), QColor(92, 101, 118));

    // The low byte is red and the third byte blue: 0x00FF0000 shows blue here and 0x0000FF00 below
    // shows green.
    view->SetBGClr(0x00FF0000);  // opaque blue
    EXPECT_EQ(GrabImage(&top).pixelColor(50, 50), QColor(0, 0, 255));
    view->SetBGClr(0xFFFFFFFF);  // fully transparent: the parent shows through
    EXPECT_EQ(GrabImage(&top).pixelColor(50, 50), QColor(255, 0, 0));

    view->SetFrameClr(0x0000FF00, 1);
    QImage image = GrabImage(&top);
    // The one-pixel frame lies on the view's outer columns and rows, 10 and 109 in top; one pixel
    // inside, the transparent background still shows the parent's red.
    EXPECT_EQ(image.pixelColor(10, 50), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(109, 50), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(50, 109), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(11, 50), QColor(255, 0, 0));

    view->SetBackground(L"page.png");
    view->update();
    image = GrabImage(&top);
    if (qEnvironmentVariableIsSet("SF_KEEP_GRABS")) image.save(QStringLiteral("/tmp/view.png"));
    // The 4 by 4 image covers the centre, and the frame is still drawn over its edge.
    EXPECT_EQ(image.pixelColor(50, 50), QColor(250, 200, 0));
    EXPECT_EQ(image.pixelColor(10, 50), QColor(0, 255, 0));

    view->SetBackground(L"missing.png");  // no image: the colour again
    view->SetBGClr(0x00FF0000);
    EXPECT_EQ(GrabImage(&top).pixelColor(50, 50), QColor(0, 0, 255));
}

TEST(View, AdoptedWidgetsLineUpPerKind) {
    auto app = MakeOffscreenApp();
    CSFQTView view(nullptr);
    std::vector<QWidget*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* b = new QWidget;
        b->resize(24, 16);
        view.AddChildButton(b);
        buttons.push_back(b);
    }
    auto* radio = new QWidget;
    radio->resize(16, 16);
    view.AddChildRadio(radio);
    auto* progress = new QWidget;
    progress->resize(100, 16);
    view.AddChildProgress(progress);
    // Buttons go in one row from x 10, each 24 wide with a 9-pixel gap, giving 10, 43 and 76; the
    // radio and the progress bar are placed apart from the buttons, each again at x 10.
    EXPECT_EQ(buttons[0]->pos(), QPoint(10, 0));
    EXPECT_EQ(buttons[1]->pos(), QPoint(43, 0));
    EXPECT_EQ(buttons[2]->pos(), QPoint(76, 0));
    EXPECT_EQ(buttons[2]->parentWidget(), &view);
    EXPECT_EQ(radio->pos(), QPoint(10, 0));
    EXPECT_EQ(progress->pos(), QPoint(10, 0));
}

TEST(View, RoundCornersMaskAwayTheOutsideOfTheQuarterCircles) {
    auto app = MakeOffscreenApp();
    QWidget top;
    auto* view = new CSFQTView(nullptr);
    view->Create(L"", L"", kVisible, tagRECT{0, 0, 9, 9}, &top, 1);
    // The mask follows the size set after the radius: at 100 by 50 the corner pixels fall outside
    // the quarter circles, while (3, 3) and (96, 46) stay inside.
    view->SetRoundCornerRadius(5);
    view->resize(100, 50);
    top.show();
    const QRegion mask = view->mask();
    ASSERT_FALSE(mask.isEmpty());
    for (QPoint outside : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49)})
        EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
    for (QPoint inside : {QPoint(50, 25), QPoint(3, 3), QPoint(50, 0), QPoint(0, 25), QPoint(96, 46)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();

    auto* square = new CSFQTView(nullptr);
    square->Create(L"", L"", kVisible, tagRECT{0, 0, 99, 49}, &top, 2);
    // A view with no radius set has no mask at all.
    EXPECT_TRUE(square->mask().isEmpty());
}

}  // namespace
