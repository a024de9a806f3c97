/*
 * Drives CSFQTDialog end to end through a RecordingSink: SetSkin sizes, centres and masks the
 * window and composes its frame from the skin pieces, Create and DoModalDlg run it modeless or
 * modal, and input, custom events, timers, drops and destruction are checked against what reaches
 * the sink. The sink logs each callback in order, and its onInit and onTimer hooks let a test act
 * from inside the dialog's own event loop, which is how the modal tests end a run that would
 * otherwise block. MakeStyle paints one skin whose distinct colours let sampled screenshot pixels
 * name the piece or button state drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QBitmap>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "interfaces/SFCustomEvent.h"
#include "interfaces/SFDialogStyle.h"
#include "windows/CSFQTDialog.h"
#include "uiframework/SkinTestSupport.h"

namespace {

// Records what the dialog tells its sink, in order.
class RecordingSink : public ISFDialogEvent {
public:
    // The first entry takes message 273 with ids 7 through 9 inclusive, as the custom-event test
    // counts; the second takes message 275 with id 2 and, through the uimsg signature, passes the
    // event's pointer and id on as wParam and lParam. The arrays are function-local statics so the
    // returned pointer stays valid after the call.
    const SF_MSGMAP* GetSFMessageMap() const override {
        static const SF_MSGMAP_ENTRY entries[] = {
            SFMsgMapEntry<&RecordingSink::OnCommandRange>(273, 0, 7, 9),
            SFMsgMapEntry<&RecordingSink::OnUiMessage>(275, 275, 2, 2, SFSig_uimsg),
            SFMsgMapEnd(),
        };
        static const SF_MSGMAP map{entries};
        return &map;
    }
    // Logs "init" with the argument, 1 after a modeless Create and 0 at the start of a modal run,
    // then runs the onInit hook, which is where modal tests schedule the step that ends the run.
    int OnDlgInit(int how) override {
        log.push_back("init" + std::to_string(how));
        if (onInit) onInit(how);
        return 0;
    }
    void Dlg_OnOK() override { log.push_back("ok"); }
    void Dlg_OnCancel() override { log.push_back("cancel"); }
    // The screenshots taken afterwards still match a 300 x 200 window, so writing 1 x 1 back
    // through the references changes nothing.
    void OnDlgSize(UINT, int& cx, int& cy) override {
        sizes.emplace_back(cx, cy);
        cx = cy = 1;  // must change nothing
    }
    // Returning nonzero when refuseClose is set is how the timer test checks that a refused close
    // keeps the modal run going.
    int Dlg_Close() override {
        log.push_back("close?");
        return refuseClose ? 1 : 0;
    }
    void Dlg_Destroy() override { log.push_back("destroy"); }
    void OnDlgFileDrop(const wchar_t* path) override { drops.emplace_back(path); }
    void OnDlgShowWindow(int show, UINT) override { log.push_back("show" + std::to_string(show)); }
    void OnDlgTimer(UINT id) override {
        timers.push_back(id);
        if (onTimer) onTimer(id);
    }
    void OnDlgKeyDown(UINT modifiers, UINT key) override { keys.emplace_back(modifiers, key); }

    void OnCommandRange() { log.push_back("command"); }
    void OnUiMessage(WPARAM wParam, LPARAM lParam) { uiMessages.emplace_back(wParam, lParam); }

    std::vector<std::string> log;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::wstring> drops;
    std::vector<UINT> timers;
    std::vector<std::pair<UINT, UINT>> keys;
    std::vector<std::pair<WPARAM, LPARAM>> uiMessages;
    bool refuseClose = false;
    std::function<void(int)> onInit;
    std::function<void(UINT)> onTimer;

    // Checks presence anywhere in the log, not order; tests that need order compare log directly.
    bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
};

// Each piece, button state and the back colour gets a distinct colour so a sampled pixel names its
// source; kBack matches the "102030" back colour MakeStyle sets.
const QColor kTopLeft(255, 0, 0), kTop(0, 255, 0), kTopRight(0, 0, 255), kLeft(255, 255, 0), kRight(0, 255, 255),
    kBottomLeft(255, 0, 255), kBottom(64, 64, 64), kBottomRight(255, 255, 255), kNormal(255, 128, 0),
    kHover(128, 0, 128), kPressed(128, 64, 0), kBack(0x10, 0x20, 0x30);

class DialogTest : public SkinTest {
protected:
    // A 60 x 30 skin: a 3 x 3 grid of 10-pixel frame pieces on the left, then the three
    // caption-button states side by side.
    DialogStyle MakeStyle() {
        // WritePng returns the path that becomes skinImage; the lambda paints the 3 x 3 grid over
        // x and y 0 to 29, and the button states in the top 10 rows of x 30 to 39, 40 to 49 and 50
        // to 59. The black grid centre is used by no piece.
        const std::wstring skin = WritePng("frame.png", QSize(60, 30), Qt::transparent, [](QImage& image) {
            const QColor grid[3][3] = {{kTopLeft, kTop, kTopRight}, {kLeft, Qt::black, kRight},
                                       {kBottomLeft, kBottom, kBottomRight}};
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) image.setPixelColor(x, y, grid[y / 10][x / 10]);
            for (int y = 0; y < 10; ++y)
                for (int x = 30; x < 60; ++x) image.setPixelColor(x, y, x < 40 ? kNormal : x < 50 ? kHover : kPressed);
        });
        DialogStyle s;
        s.skinImage = skin;
        s.backColor = L"102030";
        s.topLeftRect = L"0,0,10,10";
        s.topRect = L"10,0,10,10";
        s.topRightRect = L"20,0,10,10";
        s.leftRect = L"0,10,10,10";
        s.rightRect = L"20,10,10,10";
        s.bottomLeftRect = L"0,20,10,10";
        s.bottomRect = L"10,20,10,10";
        s.bottomRightRect = L"20,20,10,10";
        s.closeNormalRect = L"30,0,10,10";
        s.closeHoverRect = L"40,0,10,10";
        s.closePressedRect = L"50,0,10,10";
        // A negative x places the close button from the right edge: in a 300-wide window it spans
        // x 280 to 289, which the screenshot samples at 285.
        s.closeButtonRect = L"-20,5,10,10";
        // The extra button has only a normal state, borrowing the close button's normal cell; its
        // positive x of 120 is where it sits on the first show.
        s.extraNormalRect = L"30,0,10,10";
        s.extraButtonRect = L"120,5,10,10";
        // The caption covers the top 30 rows, so drags from y 10 move the window and drags from y
        // 100 do not; windowSize is the 300 x 200 size SetSkin applies.
        s.captionRect = L"0,0,300,30";
        s.captionColor = L"ff0000";
        // The corner size shapes the window mask: the test finds (0, 0) and (299, 199) cut away
        // while (6, 6) and the middle of the bottom edge stay.
        s.roundCorner = L"6,6";
        s.windowSize = L"300,200";
        return s;
    }

    std::unique_ptr<CSFQTDialog> MakeDialog(RecordingSink* sink) {
        // No parent and default flags are passed; the constructor sets the dialog's own flags,
        // which the first test compares exactly.
        return std::make_unique<CSFQTDialog>(sink, nullptr, Qt::WindowFlags());
    }
};

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST_F(DialogTest, ModelessDialogComposesItsFrameFromTheSkinAndReportsToTheSink) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    // Constructing the dialog alone already registers it as the sink's window.
    EXPECT_EQ(sink.GetUIWnd(), static_cast<QWidget*>(dlg.get()));
    EXPECT_EQ(dlg->windowFlags(), Qt::WindowFlags(0x2803));
    DialogStyle style = MakeStyle();
    dlg->SetSkin(&style);
    EXPECT_EQ(dlg->size(), QSize(300, 200));
    const QRect available = dlg->screen()->availableGeometry();
    // SetSkin centres the window on its screen's available area, halving the spare width and
    // height.
    EXPECT_EQ(dlg->pos(), QPoint(available.left() + (available.width() - 300) / 2,
                                 available.top() + (available.height() - 200) / 2));

    // Create with a caption returns 1, initialises the sink with 1 and leaves the window hidden
    // until ShowWindow.
    EXPECT_EQ(dlg->Create(L"Attention", nullptr), 1);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"init1"}));
    EXPECT_FALSE(dlg->isVisible());
    dlg->ShowWindow(1);
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_TRUE(sink.Logged("show1"));
    ASSERT_FALSE(sink.sizes.empty());
    // The last size reported to the sink is the skin's window size, unaffected by the sink writing
    // 1 x 1 back.
    EXPECT_EQ(sink.sizes.back(), std::make_pair(300, 200));

    const QImage shot = GrabImage(dlg.get());
    KeepForInspection(shot, "dialog.png");
    // Sample points sit inside the 10-pixel frame: 291 is 9 pixels from the right edge of 300, 191
    // is 9 from the bottom of 200, and (150, 100) lies in the middle where only the back colour
    // shows.
    struct {
        QPoint at;
        QColor colour;
    } expected[] = {
        {{8, 8}, kTopLeft},     {{150, 3}, kTop},       {{291, 8}, kTopRight},  {{3, 100}, kLeft},
        {{296, 100}, kRight},   {{8, 191}, kBottomLeft}, {{150, 196}, kBottom}, {{291, 191}, kBottomRight},
        {{150, 100}, kBack},
        {{285, 10}, kNormal},  // the close button, 20 pixels from the right edge
        {{125, 10}, kNormal},  // the extra button keeps its place on the first show
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(testing::Message() << e.at.x() << "," << e.at.y());
        EXPECT_EQ(Pixel(shot, e.at.x(), e.at.y()), e.colour);
    }

    // Rounded corners: the corner pixel is cut away, the rest stays.
    EXPECT_FALSE(dlg->mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(dlg->mask().contains(QPoint(299, 199)));
    EXPECT_TRUE(dlg->mask().contains(QPoint(6, 6)));
    EXPECT_TRUE(dlg->mask().contains(QPoint(150, 199)));

    // The caption text sits left with the skin's caption colour.
    ASSERT_NE(dlg->CaptionLabel(), nullptr);
    EXPECT_EQ(dlg->CaptionLabel()->text(), "Attention");
    // The label sits at (15, 5) inside the caption rectangle, left-aligned because MakeStyle sets
    // no alignment.
    EXPECT_EQ(dlg->CaptionLabel()->x(), 15);
    EXPECT_EQ(dlg->CaptionLabel()->y(), 5);
    EXPECT_EQ(dlg->CaptionLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(DialogTest, ButtonPlacesFollowTheRightEdgeAndButtonsShowHoverAndPressedStates) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    DialogStyle style = MakeStyle();
    dlg->SetSkin(&style);
    dlg->ShowWindow(1);
    // Widening to 350 moves the close button to x 330 to 339, still 20 from the right, and shifts
    // the extra button by the 50-pixel gain to 170 to 179, leaving the top piece at x 125.
    dlg->MoveWindow(dlg->x(), dlg->y(), 350, 200);
    QImage shot = GrabImage(dlg.get());
    EXPECT_EQ(Pixel(shot, 335, 10), kNormal);  // close: still 20 from the right edge
    EXPECT_EQ(Pixel(shot, 175, 10), kNormal);  // extra: moved by the width change
    EXPECT_EQ(Pixel(shot, 125, 5), kTop);

    // Hover without a button, then a press, on the close button.
    SendMouse(dlg.get(), QEvent::MouseMove, QPoint(335, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Pixel(GrabImage(dlg.get()), 335, 10), kHover);
    // The pressed cell stays drawn until Leave, which returns the button to its normal cell.
    Press(dlg.get(), QPoint(335, 10));
    shot = GrabImage(dlg.get());
    KeepForInspection(shot, "dialog-pressed.png");
    EXPECT_EQ(Pixel(shot, 335, 10), kPressed);
    Leave(dlg.get());
    EXPECT_EQ(Pixel(GrabImage(dlg.get()), 335, 10), kNormal);
}

TEST_F(DialogTest, CustomEventsRunTheSinksMessageMapAndCommandsOneAndTwoEndTheDialog) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    dlg->ShowWindow(1);
    // Ids 6 and 10 fall just outside the map's 7 to 9 range and reach no handler, so exactly two
    // commands are logged.
    for (int id : {7, 9, 6, 10}) {
        CSFCustomEvent event(273, 0, nullptr, id);
        QApplication::sendEvent(dlg.get(), &event);
    }
    EXPECT_EQ(std::count(sink.log.begin(), sink.log.end(), "command"), 2);  // 7 and 9 only

    int marker = 0;
    // The event's pointer reaches OnUiMessage as wParam and its id 2 as lParam.
    CSFCustomEvent ui(275, 275, &marker, 2);
    QApplication::sendEvent(dlg.get(), &ui);
    ASSERT_EQ(sink.uiMessages.size(), 1u);
    EXPECT_EQ(sink.uiMessages[0].first, reinterpret_cast<WPARAM>(&marker));
    EXPECT_EQ(sink.uiMessages[0].second, 2);

    // Id 1 with a second value of 5 neither calls Dlg_OnOK nor hides the dialog; with 0 it logs
    // "ok", hides the dialog and sets the result to Accepted.
    CSFCustomEvent wrongCode(273, 5, nullptr, 1);
    QApplication::sendEvent(dlg.get(), &wrongCode);
    EXPECT_FALSE(sink.Logged("ok"));
    EXPECT_TRUE(dlg->isVisible());
    CSFCustomEvent ok(273, 0, nullptr, 1);
    QApplication::sendEvent(dlg.get(), &ok);
    EXPECT_TRUE(sink.Logged("ok"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(DialogTest, ModalRunsEndAsTheSinkAndTheCommandsSay) {
    struct Case {
        const char* name;
        std::function<void(CSFQTDialog&)> end;
        int expected;
        const char* sinkSaw;
    };
    // Each case ends the run from inside it: commands 1 and 2 return 1 and 2, the close message 16
    // goes through Dlg_OnCancel, and both the close button and a queued QWidget::close ask
    // Dlg_Close and return 2.
    const Case cases[] = {
        {"ok command", [](CSFQTDialog& d) { QApplication::postEvent(&d, new CSFCustomEvent(273, 0, nullptr, 1)); }, 1,
         "ok"},
        {"cancel command",
         [](CSFQTDialog& d) { QApplication::postEvent(&d, new CSFCustomEvent(273, 0, nullptr, 2)); }, 2, "cancel"},
        {"close message", [](CSFQTDialog& d) { d.SendDlgMessage(16, 0, 0); }, 2, "cancel"},
        {"close button",
         [](CSFQTDialog& d) {
             Press(&d, QPoint(285, 10));
             Release(&d, QPoint(285, 10));
         },
         2, "close?"},
        {"posted close", [](CSFQTDialog& d) { QMetaObject::invokeMethod(&d, &QWidget::close, Qt::QueuedConnection); }, 2,
         "close?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        auto dlg = MakeDialog(&sink);
        DialogStyle style = MakeStyle();
        dlg->SetSkin(&style);
        CSFQTDialog* raw = dlg.get();
        // OnDlgInit is called with 0 from inside DoModalDlg, and the zero-delay timer runs c.end
        // only once the modal event loop is spinning, so DoModalDlg returns the result that action
        // sets.
        sink.onInit = [&](int) { QTimer::singleShot(0, raw, [&, raw] { c.end(*raw); }); };
        // No case expects 99, so a case that fails to end its run fails its result check instead
        // of blocking.
        QTimer::singleShot(5000, raw, [raw] { raw->done(99); });  // never hang the suite
        EXPECT_EQ(dlg->DoModalDlg(), c.expected);
        EXPECT_EQ(sink.log.front(), "init0");
        EXPECT_TRUE(sink.Logged(c.sinkSaw));
        // A modal run leaves the dialog application-modal.
        EXPECT_EQ(dlg->windowModality(), Qt::ApplicationModal);
    }
}

TEST_F(DialogTest, ModalDialogEndedByItsOwnTimerAndKeptOpenWhileTheSinkRefusesToClose) {
    RecordingSink sink;
    sink.refuseClose = true;
    auto dlg = MakeDialog(&sink);
    DialogStyle style = MakeStyle();
    dlg->SetSkin(&style);
    CSFQTDialog* raw = dlg.get();
    int ticks = 0;
    sink.onInit = [&](int) {
        // The dialog timer is started inside the modal run; ticks counts only id 3.
        EXPECT_NE(raw->SetDlgTimer(3, 5), 0u);
        // First tick: press the close button, which the sink refuses; third tick: OK.
        sink.onTimer = [&](UINT id) {
            if (id != 3) return;
            // The first tick clicks the close button at (285, 10), which the sink refuses, so the
            // run continues to the third tick, where MFCOK ends it with 1.
            if (++ticks == 1) Click(raw, QPoint(285, 10));
            if (ticks == 3) raw->MFCOK();
        };
    };
    QTimer::singleShot(5000, raw, [raw] { raw->done(99); });
    EXPECT_EQ(dlg->DoModalDlg(), 1);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(sink.Logged("close?"));
    // Ending the run does not stop the timer: id 3 is still known, so killing it returns 1.
    EXPECT_EQ(raw->KillDlgTimer(3), 1);
}

TEST_F(DialogTest, DraggingByTheCaptionMovesTheWindowAndDraggingElsewhereDoesNot) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    DialogStyle style = MakeStyle();
    dlg->SetSkin(&style);
    dlg->ShowWindow(1);
    dlg->move(100, 100);
    ASSERT_EQ(dlg->pos(), QPoint(100, 100));

    // Sends press, two moves and release at global positions fixed from the start position; each
    // local position is recomputed from the current pos because the window moves during the drag.
    auto drag = [&](QPoint local, QPoint delta) {
        const QPoint start = dlg->pos();
        const QPoint pressGlobal = start + local;
        auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(global - dlg->pos()), QPointF(global), button, held, Qt::NoModifier);
            QApplication::sendEvent(dlg.get(), &event);
        };
        send(QEvent::MouseButtonPress, pressGlobal, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, pressGlobal + delta / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, pressGlobal + delta, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, pressGlobal + delta, Qt::LeftButton, Qt::NoButton);
    };
    drag(QPoint(50, 10), QPoint(40, 26));  // in the caption
    // From (100, 100) a caption drag by (40, 26) lands at (140, 126); presses at y 100, or on the
    // extra button spanning x 120 to 129, start no drag.
    EXPECT_EQ(dlg->pos(), QPoint(140, 126));
    drag(QPoint(50, 100), QPoint(40, 26));  // below the caption
    EXPECT_EQ(dlg->pos(), QPoint(140, 126));
    drag(QPoint(125, 10), QPoint(40, 26));  // on a caption button
    EXPECT_EQ(dlg->pos(), QPoint(140, 126));
    // A drag never lifts the window above the available area.
    const int top = QGuiApplication::primaryScreen()->availableGeometry().top();
    // Dragging 500 pixels up stops with the window top at the primary screen's available top.
    drag(QPoint(50, 10), QPoint(0, -500));
    EXPECT_EQ(dlg->pos().y(), top);
}

TEST_F(DialogTest, KeysReachTheSinkAndCloseNothing) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    dlg->ShowWindow(1);
    Key(dlg.get(), QEvent::KeyPress, Qt::Key_Escape);
    Key(dlg.get(), QEvent::KeyPress, Qt::Key_Return);
    Key(dlg.get(), QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier);
    Key(dlg.get(), QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    Key(dlg.get(), QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Key(dlg.get(), QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
    // Pairs are modifier and key codes as the dialog sends them: Escape 27 and Return 13 with no
    // modifier, Control+F1 17 and 112, keypad Enter 0 and 0, all three modifiers with Left 19 and
    // 37, and Shift+A 16 and 0. Escape and Return neither hide nor cancel the dialog.
    const std::vector<std::pair<UINT, UINT>> expected = {{0, 27}, {0, 13}, {17, 112}, {0, 0}, {19, 37}, {16, 0}};
    EXPECT_EQ(sink.keys, expected);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(sink.Logged("cancel"));
}

TEST_F(DialogTest, TimersAreKeyedByTheApplicationsId) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    const UINT first = dlg->SetDlgTimer(5, 5);
    EXPECT_NE(first, 0u);
    // Setting an id that is already running returns the same value rather than a second timer.
    EXPECT_EQ(dlg->SetDlgTimer(5, 1000), first);
    ASSERT_TRUE(WaitFor([&] { return sink.timers.size() >= 3; }));
    for (UINT id : sink.timers) EXPECT_EQ(id, 5u);
    // Killing succeeds once; a second kill or an unknown id gives 0.
    EXPECT_EQ(dlg->KillDlgTimer(5), 1);
    EXPECT_EQ(dlg->KillDlgTimer(5), 0);
    EXPECT_EQ(dlg->KillDlgTimer(77), 0);
    // A timer of the toolkit's that the map does not know reaches the sink as 0.
    const int stray = dlg->startTimer(1);
    ASSERT_TRUE(WaitFor([&] { return sink.timers.back() == 0u; }));
    dlg->killTimer(stray);
}

TEST_F(DialogTest, DroppedFilesReportOnlyTheFirstLocalPath) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    // Each drop is preceded by its enter event, as a real drag would send them.
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.get(), &event);
    };
    drop({QUrl::fromLocalFile("/tmp/first.xlsx"), QUrl::fromLocalFile("/tmp/second.xlsx")});
    drop({QUrl("http://127.0.0.1/book.xlsx")});
    // Only /tmp/first.xlsx is reported: neither the second local path of the first drop nor the
    // http URL of the second reaches the sink.
    EXPECT_EQ(sink.drops, (std::vector<std::wstring>{L"/tmp/first.xlsx"}));
}

TEST_F(DialogTest, DestroyingTheDialogClearsTheSinksWindowAndTellsIt) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    dlg->SetDlgTimer(1, 10);
    // Destroying with a timer still set clears the sink's window pointer and logs destroy as the
    // last callback.
    dlg.reset();
    EXPECT_EQ(sink.GetUIWnd(), nullptr);
    EXPECT_EQ(sink.log.back(), "destroy");
}

TEST_F(DialogTest, MissingSkinImagesDrawNothingAndCrashNothing) {
    RecordingSink sink;
    auto dlg = MakeDialog(&sink);
    DialogStyle style;
    style.skinImage = L"absent.png";
    style.backImage = L"absent-too.png";
    style.closeNormalImage = L"nope.png";
    style.windowSize = L"120,80";
    dlg->SetSkin(&style);
    dlg->ShowWindow(1);
    EXPECT_EQ(dlg->size(), QSize(120, 80));
    // With the skin and back images missing there is no composed background and no size is
    // reported, yet windowSize still applies and the widget can be grabbed.
    EXPECT_TRUE(dlg->ComposedBackground().isNull());
    EXPECT_TRUE(sink.sizes.empty());  // no skin image: resizes do nothing
    EXPECT_FALSE(dlg->grab().isNull());
}

}  // namespace
