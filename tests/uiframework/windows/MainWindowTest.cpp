/*
 * Checks CSFQTMainWindow through a MainSink that logs callbacks and collects keys, lock states and
 * menu ids. The window has no modal run, adds menus whose actions report their ids, reports lock
 * changes from native messages without consuming them, reports key presses and releases, toggles
 * its own maximise over the available area, crops or composes its skin depending on window size,
 * and handles OK, cancel and close unlike the dialog. Tests that wait on the event loop use
 * WaitFor or QApplication::exec with a safety timeout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "windows/CSFQTMainWindow.h"
#include "interfaces/SFCustomEvent.h"
#include "interfaces/SFDialogStyle.h"
#include "uiframework/SkinTestSupport.h"
#include "win32/win32_msg.h"

namespace {

class MainSink : public ISFDialogEvent {
public:
    int OnDlgInit(int how) override {
        log.push_back("init" + std::to_string(how));
        return 0;
    }
    void Dlg_OnOK() override { log.push_back("ok"); }
    void Dlg_OnCancel() override { log.push_back("cancel"); }
    int Dlg_Close() override {
        log.push_back("close?");
        return refuseClose ? 1 : 0;
    }
    void Dlg_Destroy() override { log.push_back("destroy"); }
    void OnDlgKeyDown(UINT modifiers, UINT key) override { down.emplace_back(modifiers, key); }
    void OnDlgKeyUp(UINT modifiers, UINT key) override { up.emplace_back(modifiers, key); }
    void OnMsgScreenLock(int locked) override { locks.push_back(locked); }
    void OnMacMenu(UINT id) override { menus.push_back(id); }

    std::vector<std::string> log;
    std::vector<std::pair<UINT, UINT>> down, up;
    std::vector<int> locks;
    std::vector<UINT> menus;
    bool refuseClose = false;
};

class MainWindowTest : public SkinTest {
protected:
    // A 1000 x 700 skin: blue with a red 10-pixel frame, so the crop and the composed frame
    // can be told apart.
    DialogStyle MakeStyle() {
        DialogStyle s;
        // Only the top-left piece is defined, so once the skin is composed rather than cropped the
        // red corner sits over the green back colour everywhere else.
        s.skinImage = WritePng("main.png", QSize(1000, 700), QColor(0, 0, 255), [](QImage& image) {
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) image.setPixelColor(x, y, QColor(255, 0, 0));
        });
        s.backColor = L"00ff00";
        s.topLeftRect = L"0,0,10,10";
        s.captionRect = L"0,0,1000,60";
        s.dialogFlag = false;
        return s;
    }
};

TEST_F(MainWindowTest, HasNoModalRunAndTellsTheSinkNothingForIt) {
    MainSink sink;
    CSFQTMainWindow window(&sink, nullptr);
    // Only the bits outside the window-type mask are compared, against the exact value the
    // constructor sets.
    EXPECT_EQ(window.windowFlags() & ~Qt::WindowType_Mask, Qt::WindowFlags(0xE800));
    // DoModalDlg returns -1 at once and calls nothing on the sink, so its log stays empty before
    // Create.
    EXPECT_EQ(window.DoModalDlg(), -1);
    EXPECT_TRUE(sink.log.empty());
    EXPECT_EQ(window.Create(L"Gravlin", nullptr), 1);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"init1"}));
    EXPECT_EQ(window.windowTitle(), "Gravlin");
    ASSERT_NE(window.CaptionLabel(), nullptr);
    // With no skin set, the main window's caption label sits at (15, 8).
    EXPECT_EQ(window.CaptionLabel()->pos(), QPoint(15, 8));
}

TEST_F(MainWindowTest, MenuActionsReachTheSinkWithTheirIds) {
    MainSink sink;
    CSFQTMainWindow window(&sink, nullptr);
    // AddMenuMac creates the titled menu under id 7; AddMenuAction attaches an action to the menu
    // with the matching id and drops one naming an unknown menu.
    window.AddMenuMac(L"Help", 7);
    window.AddMenuAction(L"Manual", 1093, 7);
    window.AddMenuAction(L"Lost", 1, 8);  // no menu 8: ignored
    const QList<QMenu*> menus = window.menuBar()->findChildren<QMenu*>();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->title(), "Help");
    ASSERT_EQ(menus[0]->actions().size(), 1);
    QAction* action = menus[0]->actions()[0];
    EXPECT_EQ(action->text(), "Manual");
    // Triggering the action hands its own id 1093, not the menu id, to OnMacMenu.
    action->trigger();
    EXPECT_EQ(sink.menus, (std::vector<UINT>{1093}));
}

TEST_F(MainWindowTest, SessionLockAndUnlockReachTheSinkWithoutConsumingTheMessage) {
    MainSink sink;
    CSFQTMainWindow window(&sink, nullptr);
    const UINT codes[] = {7, 8, 5};
    for (UINT code : codes) {
        MSG msg{};
        // Message 689 carries the lock code in wParam: 7 reports 1, 8 reports 0 and 5 reports
        // nothing, and nativeEvent returns false each time so the message continues.
        msg.message = 689;
        msg.wParam = code;
        qintptr result = 0;
        EXPECT_FALSE(window.nativeEvent("windows_generic_MSG", &msg, &result));
    }
    MSG other{};
    other.message = 16;
    other.wParam = 7;
    qintptr result = 0;
    // Another message with the same wParam 7 reports no lock.
    window.nativeEvent("windows_generic_MSG", &other, &result);
    EXPECT_EQ(sink.locks, (std::vector<int>{1, 0}));
}

TEST_F(MainWindowTest, KeysAreReportedOnPressAndRelease) {
    MainSink sink;
    CSFQTMainWindow window(&sink, nullptr);
    Key(&window, QEvent::KeyPress, Qt::Key_Return);
    Key(&window, QEvent::KeyRelease, Qt::Key_Return);
    Key(&window, QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    Key(&window, QEvent::KeyPress, Qt::Key_Escape);
    // Return arrives as 16777220, Qt's value for Key_Return, rather than the dialog's 13, while
    // Alt+F4 gives 18 and 115 and Escape 27; only the released Return arrives as a key-up.
    EXPECT_EQ(sink.down, (std::vector<std::pair<UINT, UINT>>{{0, 16777220}, {18, 115}, {0, 27}}));
    EXPECT_EQ(sink.up, (std::vector<std::pair<UINT, UINT>>{{0, 16777220}}));
}

TEST_F(MainWindowTest, OwnMaximizeTogglesOverTheAvailableAreaAndBlocksDragging) {
    MainSink sink;
    CSFQTMainWindow window(&sink, nullptr);
    DialogStyle style = MakeStyle();
    window.MoveWindow(20, 30, 400, 300);
    window.SetSkin(&style);
    window.ShowWindow(1);
    const QRect normal = window.geometry();
    EXPECT_EQ(window.IsDlgZoomed(), 0);
    // Each MacShowMaximize(true) toggles: the first call fills the primary screen's available
    // geometry, the second restores the geometry held before it.
    window.MacShowMaximize(true);
    EXPECT_EQ(window.IsDlgZoomed(), 1);
    EXPECT_EQ(window.geometry(), QGuiApplication::primaryScreen()->availableGeometry());

    // While the flag holds, a press on the caption starts no drag.
    const QPoint before = window.pos();
    const QPoint pressGlobal = before + QPoint(200, 20);
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(global - window.pos()), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, pressGlobal, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, pressGlobal + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, pressGlobal + QPoint(30, 30), Qt::LeftButton, Qt::NoButton);
    // While zoomed, the caption press and 30-pixel move leave the position unchanged.
    EXPECT_EQ(window.pos(), before);

    window.MacShowMaximize(true);  // a second call goes back
    EXPECT_EQ(window.IsDlgZoomed(), 0);
    EXPECT_EQ(window.geometry(), normal);

    // Now a caption drag moves it.
    const QPoint start = window.pos();
    const QPoint press2 = start + QPoint(200, 20);
    send(QEvent::MouseButtonPress, press2, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, press2 + QPoint(30, 40), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, press2 + QPoint(30, 40), Qt::LeftButton, Qt::NoButton);
    // Back at normal size the same kind of caption drag moves the window by exactly the mouse
    // delta.
    EXPECT_EQ(window.pos(), start + QPoint(30, 40));
}

TEST_F(MainWindowTest, ALargeSkinIsCroppedAndALargerWindowIsComposedFromPieces) {
    MainSink sink;
    CSFQTMainWindow window(&sink, nullptr);
    DialogStyle style = MakeStyle();
    window.SetSkin(&style);
    window.MoveWindow(0, 0, 800, 600);
    window.ShowWindow(1);
    // At 800 x 600 the background matches the window and is cut from the larger skin: (5, 5) falls
    // in the red corner and (400, 300) shows the skin's blue.
    ASSERT_EQ(window.ComposedBackground().size(), QSize(800, 600));
    QImage shot = GrabImage(&window);
    KeepForInspection(shot, "mainwindow-cropped.png");
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(400, 300), QColor(0, 0, 255));  // the skin image itself

    // At 1200 x 700 the window is wider than the skin, so the background is built from pieces
    // instead, leaving the back colour green in the middle.
    window.MoveWindow(0, 0, 1200, 700);
    ASSERT_EQ(window.ComposedBackground().size(), QSize(1200, 700));
    shot = window.ComposedBackground();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));     // the top-left piece
    EXPECT_EQ(shot.pixelColor(600, 350), QColor(0, 255, 0));  // the background colour
}

TEST_F(MainWindowTest, OkLeavesTheWindowOpenAndCancelClosesItUnlessTheSinkRefuses) {
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "accepted");
        MainSink sink;
        sink.refuseClose = refuse;
        CSFQTMainWindow window(&sink, nullptr);
        window.ShowWindow(1);
        // MFCOK logs ok but keeps the window open, even after posted events run.
        window.MFCOK();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(window.isVisible());
        CSFCustomEvent cancel(273, 0, nullptr, 2);
        // Cancel releases the sink's window at once, while the close query arrives later, hence
        // WaitFor; the window stays visible only when the sink refused.
        QApplication::sendEvent(&window, &cancel);
        EXPECT_EQ(sink.GetUIWnd(), nullptr);  // cancel lets go of the window
        ASSERT_TRUE(WaitFor([&] { return std::count(sink.log.begin(), sink.log.end(), "close?") == 1; }));
        EXPECT_EQ(window.isVisible(), refuse);
        EXPECT_EQ(sink.log.front(), "ok");
        EXPECT_EQ(sink.log[1], "cancel");
    }
}

TEST_F(MainWindowTest, AWindowHiddenBeforeItsCloseStillEndsTheEventLoop) {
    MainSink sink;
    CSFQTMainWindow window(&sink, nullptr);
    window.ShowWindow(1);
    // Hiding the window before the close message 16 must not stop the close from ending exec with
    // 0; the 10-second timer exits with 1 only if it does.
    QTimer::singleShot(0, &window, [&] {
        window.ShowWindow(0);
        window.SendDlgMessage(16, 0, 0);
    });
    QTimer::singleShot(10000, &window, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    // Exactly one close query is made.
    EXPECT_EQ(std::count(sink.log.begin(), sink.log.end(), "close?"), 1);
}

TEST_F(MainWindowTest, DestroyingTheWindowLeavesTheSinkNoDanglingWindow) {
    MainSink sink;
    auto window = std::make_unique<CSFQTMainWindow>(&sink, nullptr);
    EXPECT_EQ(sink.GetUIWnd(), static_cast<QWidget*>(window.get()));
    window->SetDlgTimer(4, 10);
    EXPECT_EQ(window->KillDlgTimer(4), 1);
    EXPECT_NE(window->SetDlgTimer(4, 10), 0u);  // a killed id can be started again
    // Destruction logs destroy last and clears the sink's window pointer.
    window.reset();
    EXPECT_EQ(sink.GetUIWnd(), nullptr);
    EXPECT_EQ(sink.log.back(), "destroy");
}

}  // namespace
