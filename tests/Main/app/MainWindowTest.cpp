// The main window as the user meets it, offscreen: the title bar's buttons (close stops the
// tool in order, minimise, About through the Help/About menu), the left bar's home box, where
// the bars and the page sit, the tool's own message, and the notification window.
#include "Main/app/GuiTestHelpers.h"

#include "app/AboutDlgEventImp.h"
#include "app/GravlinApp.h"
#include "app/GravlinEventImp.h"
#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"
#include "app/MessageNotifier.h"
#include "app/ProgressDlg.h"
#include "app/ToolBarEventImp.h"
#include "app/ToolBarLeftEventImp.h"
#include "pages/BatchPage.h"

#include "controls/CSFQTRadioBox.h"
#include "controls/SFControlFactory.h"
#include "windows/CSFQTDialog.h"
#include <SFMessageLoopManager.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

// The main window's widget, obtained through the ISFDialogEvent base as in the other window tests.
QWidget* Window(CMainFrameEventImp& frame) { return static_cast<QWidget*>(frame.ISFDialogEvent::GetUIWnd()); }
// dynamic_cast gives null for a view that is not a QWidget.
QWidget* ViewOf(CSFView* view) { return dynamic_cast<QWidget*>(view); }

// Ends the event loop with a failure when a test's own ending never comes.
void Deadline(QWidget* window) {
    // The window is the timer's context, so a tool that ended in time destroyed it and the timer
    // never fires.
    QTimer::singleShot(20000, window, [] {
        ADD_FAILURE() << "the tool did not end by itself";
        // Ending the loop with 1 turns a hung test into a failing one.
        QCoreApplication::exit(1);
    });
}

// Runs body once the event loop runs, and closes the main window after it.
void ThenClose(CMainFrameEventImp& frame, std::function<void()> body) {
    QWidget* window = Window(frame);
    Deadline(window);
    QTimer::singleShot(0, window, [window, body] {
        body();
        // The window is closed after body, so every test ends the tool the normal way.
        window->close();
    });
}

TEST(MainWindow, TitleBarCloseHidesTheWindowThenStopsTheToolInOrder) {
    // A QPointer turns null when the widget is deleted, so the check after the run can see the
    // window's destruction without touching freed memory.
    QPointer<QWidget> window;
    bool clicked = false;
    bool hiddenAtOnce = false;
    const int code = RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        window = Window(frame);
        Deadline(window);
        QTimer::singleShot(0, window, [&] {
            CSFQTButton* close = FindButton(*window, CToolBarEventImp::kCloseId);
            ASSERT_NE(close, nullptr);
            QTest::mouseClick(close, Qt::LeftButton);
            clicked = true;
            // Read right after the click returns: the window is already hidden while the tool is
            // still stopping.
            hiddenAtOnce = !window->isVisible();
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(hiddenAtOnce);
    // The window and everything in it went with the frame, and the loops were stopped.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(CMessageNotifier::GetInstance()->GetDialog(), nullptr);
    // Loops 1 to 4 are all asked for; none may remain after the stop.
    for (int loop = 1; loop <= 4; ++loop)
        EXPECT_FALSE(QuivraBase::CSFMessageLoopManager::GetInstance()->GetMessageLoop(loop)) << loop;
}

TEST(MainWindow, MinimiseMinimisesAndAboutOpensTheAboutDialogBelowItsButton) {
    bool minimised = false;
    QPoint menuAt;
    QPoint expectedMenuAt;
    QStringList aboutTexts;
    bool aboutHidden = false;
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        QWidget* window = Window(frame);
        ThenClose(frame, [&, window] {
            QTest::mouseClick(FindButton(*window, CToolBarEventImp::kMinId), Qt::LeftButton);
            minimised = window->isMinimized();
            // Restored so the About button is measured and clicked on a shown window.
            window->showNormal();

            CSFQTButton* about = FindButton(*window, CToolBarEventImp::kAboutId);
            ASSERT_NE(about, nullptr);
            // The button's bottom-left pixel, in screen coordinates, is where the menu is
            // expected.
            expectedMenuAt = about->mapToGlobal(QPoint(0, about->height() - 1));
            QTest::mouseClick(about, Qt::LeftButton);
            // The click opens the menu as the active popup and returns while it stays open.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menuAt = menu->pos();
            QAction* entry = nullptr;
            for (QAction* action : menu->actions())
                if (action->data().toInt() == CMainFrameEventImp::kMenuAbout) entry = action;
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->text(), QString::fromWCharArray(TranslateText(L"About")));
            // Armed before the entry is chosen, because choosing it blocks inside the About
            // dialog's modal loop.
            WhenModal<CSFQTDialog>([&](CSFQTDialog& dialog) {
                aboutTexts = Labels(dialog);
                PressKey(dialog, Qt::Key_Escape);
            });
            // Choosing the entry runs the dialog modally; this returns once it is closed.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            // After the modal run has returned, the About dialog must be hidden.
            aboutHidden = !dynamic_cast<QWidget*>(frame.GetAboutDlg()->GetDialog())->isVisible();
        });
    });
    EXPECT_TRUE(minimised);
    // Below the button; the toolkit moves a menu left only to keep it on the screen.
    EXPECT_EQ(menuAt.y(), expectedMenuAt.y());
    EXPECT_LE(menuAt.x(), expectedMenuAt.x());
    EXPECT_TRUE(aboutTexts.contains(QString::fromWCharArray(TranslateText(L"ProductVer"))))
        << aboutTexts.join("|").toStdString();
    EXPECT_TRUE(aboutTexts.contains(QString::fromWCharArray(TranslateText(L"About"))));
    EXPECT_TRUE(aboutHidden);
}

TEST(MainWindow, HomeBoxStaysCheckedAndTurnsToTheFirstPage) {
    std::vector<std::pair<int, int>> after;  // checked, page
    bool hidden = false;
    bool disabled = false;
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        ThenClose(frame, [&] {
            auto* home = dynamic_cast<CSFQTRadioBox*>(frame.GetToolBarLeft()->GetControl(CToolBarLeftEventImp::kHomeId));
            ASSERT_NE(home, nullptr);
            // No control with id 1 exists on the left bar.
            EXPECT_EQ(frame.GetToolBarLeft()->GetControl(1), nullptr);
            hidden = !home->isVisible();
            disabled = !home->isEnabled();
            // The box is hidden and disabled, so no mouse reaches it: deliver its click report.
            for (bool checked : {true, false}) {
                // Page 3 is set before each report so a turn to page 0 shows.
                frame.SetCurrentPage(3);
                home->OnClicked(checked, QPoint(1, 1));
                after.emplace_back(home->GetCheck(), frame.GetCurrentPage());
            }
        });
    });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(disabled);
    // A checked report turns to page 0; an unchecked one leaves page 3, and the box stays checked
    // after both.
    EXPECT_EQ(after, (std::vector<std::pair<int, int>>{{1, 0}, {1, 3}}));
}

// QRect built from two corners includes both, so Inclusive(0, 1, 68, 700) is 69 wide and 700 high.
QRect Inclusive(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

TEST(MainWindow, BarsAndPageSitWhereTheLayoutPutsThemAndFollowAResize) {
    QImage shot;
    QRect left, title, page, close;
    QRect left2, title2, page2;
    tagRECT pageRect2{};
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        ThenClose(frame, [&] {
            QWidget* window = Window(frame);
            ASSERT_EQ(window->size(), QSize(1000, 700));
            left = ViewOf(frame.GetToolBarLeft()->GetView())->geometry();
            title = ViewOf(frame.GetToolBar()->GetView())->geometry();
            page = ViewOf(frame.GetBatchPage()->GetView())->geometry();
            close = FindButton(*window, CToolBarEventImp::kCloseId)->geometry();
            shot = window->grab().toImage();

            // The skinned window passes its resizes on once it has its skin images; the
            // placing is the frame's own.
            int cx = 1200;
            int cy = 800;
            // 200 wider and 100 taller: every right edge below moves by 200 and every bottom by
            // 100.
            frame.OnDlgSize(0, cx, cy);
            left2 = ViewOf(frame.GetToolBarLeft()->GetView())->geometry();
            title2 = ViewOf(frame.GetToolBar()->GetView())->geometry();
            page2 = ViewOf(frame.GetBatchPage()->GetView())->geometry();
            pageRect2 = frame.GetPageRect();
        });
    });
    // The left bar starts one pixel below the window's top, as the title bar does.
    EXPECT_EQ(left, Inclusive(0, 1, 68, 700));
    EXPECT_EQ(title, Inclusive(68, 1, 998, 81));
    EXPECT_EQ(page, Inclusive(69, 82, 998, 698));
    // In the title bar, 931 pixels wide: the close button 36 to 12 pixels from its right edge.
    EXPECT_EQ(close, Inclusive(895, 6, 919, 30));
    EXPECT_EQ(left2, Inclusive(0, 1, 68, 800));
    EXPECT_EQ(title2, Inclusive(68, 1, 1198, 81));
    EXPECT_EQ(page2, Inclusive(69, 82, 1198, 798));
    EXPECT_EQ(pageRect2.left, 69);
    EXPECT_EQ(pageRect2.bottom, 798);

    ASSERT_EQ(shot.size(), QSize(1000, 700));
    // Expected colours of the painted window, sampled at single pixels below.
    const QColor leftBar(0x07, 0x16, 0x25);
    const QColor block(0x50, 0x93, 0xE1);
    const QColor white(Qt::white);
    struct Spot {
        QPoint at;
        QColor colour;
    };
    const Spot spots[] = {
        {{30, 300}, leftBar}, {{67, 690}, leftBar}, {{30, 100}, leftBar},  // the left bar, below the logo
        {{600, 40}, white},                                              // the title bar
        {{903, 50}, block},   {{995, 75}, block},                         // the coloured block
        {{901, 50}, white},                                              // just left of it
        {{500, 400}, white},                                             // the page
    };
    for (const Spot& s : spots)
        EXPECT_EQ(shot.pixelColor(s.at).name(), s.colour.name()) << s.at.x() << "," << s.at.y();
}

TEST(MainWindow, ShowsTheToolsOwnMessageOnlyWhenAsked) {
    std::vector<std::wstring> shown;
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        ThenClose(frame, [&] {
            SetMessageBoxHandler([&](const std::wstring& text, const std::wstring& title, void*, int, int) {
                shown.push_back(title + L":" + text);
                return 1;
            });
            QWidget* window = Window(frame);
            for (bool show : {true, false}) {
                // Two records go out, one with the flag true and one with it false.
                auto* record = new MainFrameMessage{show, L"Attention", L"Error"};
                // The record's address travels as the message's integer parameter.
                SFSendUIMessage(window, CMainFrameEventImp::kShowMessageId, reinterpret_cast<uintptr_t>(record));
            }
        });
    });
    // Only the record with the flag true reached the handler, its third field as the title and its
    // second as the text, both translated.
    EXPECT_EQ(shown, std::vector<std::wstring>{std::wstring(TranslateText(L"Error")) + L":" + TranslateText(L"Attention")});
}

TEST(MainWindow, NotifierWindowStartsHiddenAndKeepsStampedLines) {
    QStringList lines;
    bool hiddenAtStart = false;
    bool shownByNotify = false;
    int rowsAfterClear = -1;
    int countAfterClear = -1;
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        ThenClose(frame, [&] {
            std::shared_ptr<CMessageNotifier> notifier = CMessageNotifier::GetInstance();
            // Each call returns the same notifier.
            EXPECT_EQ(notifier, CMessageNotifier::GetInstance());
            auto* dialog = dynamic_cast<QWidget*>(notifier->GetDialog());
            ASSERT_NE(dialog, nullptr);
            hiddenAtStart = !dialog->isVisible();
            notifier->Notify(L"first", 0);
            notifier->Notify(L"second", 1);
            // Notify shows the hidden window.
            shownByNotify = dialog->isVisible();
            CSFListCtrl* list = notifier->GetList();
            for (int row = 0; row < list->GetItemCount(); ++row) {
                wchar_t text[128] = {};
                // Each row's first column is read into a 128-character buffer.
                list->GetItemText(row, 0, text, 128);
                lines << QString::fromWCharArray(text);
            }
            QTest::mouseClick(FindButton(*dialog, CMessageNotifier::kClearId), Qt::LeftButton);
            rowsAfterClear = list->GetItemCount();
            // Clear empties both the list and the notifier's own line count.
            countAfterClear = notifier->LineCount();
        });
    });
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_TRUE(shownByNotify);
    ASSERT_EQ(lines.size(), 2);
    // A stamp of date and time, two spaces, then the line's text.
    const QRegularExpression stamped(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}  second$"));
    EXPECT_TRUE(stamped.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("  first")));
    EXPECT_EQ(rowsAfterClear, 0);
    EXPECT_EQ(countAfterClear, 0);
}

TEST(MainWindow, ProgressDialogIsMadeHiddenWithItsList) {
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        ThenClose(frame, [&] {
            // The progress dialog is built for the main frame and not shown.
            std::shared_ptr<CProgressDlg> progress = CreateProgressDlg(frame.shared_from_this());
            auto* dialog = dynamic_cast<CSFQTDialog*>(progress->GetDialog());
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->isVisible());
            ASSERT_NE(dialog->CaptionLabel(), nullptr);
            // Its caption is the translated "Pulling".
            EXPECT_EQ(dialog->CaptionLabel()->text(), QString::fromWCharArray(TranslateText(L"Pulling")));
            ASSERT_NE(progress->GetList(), nullptr);
            progress->SetProgress(0, 50);  // no row yet: nothing to move
            // The dialog goes with the main window; the sink forgets it.
            QObject::connect(dialog, &QObject::destroyed, [progress] { EXPECT_EQ(progress->GetDialog(), nullptr); });
        });
    });
}

}  // namespace
