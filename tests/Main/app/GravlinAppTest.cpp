// The tool as start-up builds it: the main window with the batch page on the offscreen
// platform, a job run through the page's own handler against emulated devices, the tool's
// message box, and the orderly stop once the main window is closed.
#include "Main/workbook/ReadColumn.h"
#include "Main/app/GuiTestHelpers.h"
#include "support/DeviceEmulator.h"

#include "pages/BatchPage.h"
#include "app/GravlinApp.h"
#include "app/GravlinEventImp.h"
#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"
#include "app/MsgDlgEventImp.h"

#include <SFStreamConvert.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>

using namespace workbook_test;
using testsupport::DeviceEmulator;
using namespace gui_test;

namespace {

std::string Utf8(const wchar_t* key) {
    SF_SOFT_BASE::CSFStreamConvert convert(TranslateText(key), 65001);
    return convert.GetMultiByteString();
}

TEST(GravlinApp, StartsAndExitsWithZeroWhenTheMainWindowCloses) {
    bool closed = false;
    const int code = RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        auto* window = static_cast<QWidget*>(frame.ISFDialogEvent::GetUIWnd());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString::fromWCharArray(TranslateText(L"ProductName")));
        ASSERT_TRUE(frame.GetBatchPage());
        auto* view = static_cast<QWidget*>(frame.GetBatchPage()->GetUIWnd());
        ASSERT_NE(view, nullptr);
        // The page fills the window right of and below the tool bars' places.
        EXPECT_EQ(view->geometry().topLeft(), QPoint(69, 82));
        EXPECT_GT(view->geometry().bottom(), 600);
        QTimer::singleShot(0, window, [window, &closed] { closed = window->close(); });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(closed);
}

TEST(GravlinApp, RunsTheIPChangeFromThePageAndShowsTheResultInTheMessageBox) {
    DeviceEmulator devices(DeviceEmulator::Options{"", 4});
    TempDir dir;
    const std::string workbook = dir.path() + "/batch.xlsx";
    const std::string cmd = "/usr/bin/python3 " + Quote(ENGINE_FIXTURE_SCRIPT) + " " + Quote(workbook) + " " +
                            std::to_string(devices.Port(0)) + " " + std::to_string(devices.Port(1)) + " " +
                            std::to_string(devices.Port(2)) + " " + std::to_string(devices.Port(3)) + " " +
                            Quote(dir.path() + "/firmware.bin") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    QStringList shown;
    bool busyWhileRunning = false;
    const int code = RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        auto* window = static_cast<QWidget*>(frame.ISFDialogEvent::GetUIWnd());
        std::shared_ptr<CGravlinEventImp> page = frame.GetBatchPage();
        WhenModal<QFileDialog>([&](QFileDialog& dialog) {
            dialog.selectFile(QString::fromStdString(workbook));
            static_cast<QDialog&>(dialog).accept();
        });
        QTimer::singleShot(0, window, [&, window, page] {
            page->OnBtnBatchModifyIP();
            busyWhileRunning = BatchPageBusy;
            // The completion message: read it, then close it with Escape, then close the tool.
            WhenModal<QDialog>([&, window](QDialog& box) {
                shown = Labels(box);
                PressKey(box, Qt::Key_Escape);
                QTimer::singleShot(0, window, [window] { window->close(); });
            });
        });
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(busyWhileRunning);
    EXPECT_FALSE(BatchPageBusy);
    EXPECT_TRUE(shown.contains(QString::fromWCharArray(TranslateText(L"Batch IP Modify done,please check excel."))))
        << shown.join("|").toStdString();

    const auto column = ReadColumnWithOpenpyxl(workbook, 4, 8);
    EXPECT_EQ(column.at(2), Utf8(L"Setting Success"));
    EXPECT_EQ(column.at(3), Utf8(L"password error"));
}

// The page's refusals: each leaves the busy flag as the next job needs it and says why (a
// cancelled choice says nothing).
TEST(GravlinApp, PageRefusesASecondJobACancelledChoiceAndAFileThatIsNoWorkbook) {
    TempDir dir;
    const std::string garbage = dir.path() + "/notes.xlsx";
    {
        std::ofstream out(garbage);
        out << "not a workbook";
    }
    std::vector<std::wstring> told;
    std::vector<std::pair<std::vector<std::wstring>, bool>> after;  // messages so far, busy flag
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        auto* window = static_cast<QWidget*>(frame.ISFDialogEvent::GetUIWnd());
        std::shared_ptr<CGravlinEventImp> page = frame.GetBatchPage();
        SetMessageBoxHandler([&](const std::wstring& text, const std::wstring&, void*, int, int) {
            told.push_back(text);
            return 1;
        });
        QTimer::singleShot(0, window, [&, window, page] {
            BatchPageBusy = true;
            page->OnBtnAddWhiteList();
            after.emplace_back(told, BatchPageBusy);
            BatchPageBusy = false;

            WhenModal<QFileDialog>([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).reject(); });
            page->OnBtnConfigEncode();
            after.emplace_back(told, BatchPageBusy);

            WhenModal<QFileDialog>([&](QFileDialog& dialog) {
                dialog.selectFile(QString::fromStdString(garbage));
                static_cast<QDialog&>(dialog).accept();
            });
            page->OnBtnBatchModifyIP();
            after.emplace_back(told, BatchPageBusy);
            window->close();
        });
    });
    const std::wstring wait = TranslateText(L"Setting,please wait...");
    // The session opens an empty workbook in place of one it cannot read and refuses to save
    // it over the file, so the page reports that the file cannot be written back.
    const std::wstring excel = TranslateText(L"This excel file has been opend,please save as anthor file.");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].first, std::vector<std::wstring>{wait});
    EXPECT_TRUE(after[0].second);
    EXPECT_EQ(after[1].first, std::vector<std::wstring>{wait});
    EXPECT_FALSE(after[1].second);
    EXPECT_EQ(after[2].first, (std::vector<std::wstring>{wait, excel}));
    EXPECT_FALSE(after[2].second);
}

TEST(GravlinApp, MessageBoxEndsWithReturnAsAcceptedAndWithEscapeOrCloseAsRejected) {
    struct Case {
        int key;  // 0: a close request of the window system
        int expected;
    };
    for (const Case& c : {Case{Qt::Key_Return, 1}, Case{Qt::Key_Escape, 2}, Case{0, 2}}) {
        WhenModal<QDialog>([c](QDialog& box) {
            if (c.key != 0) {
                PressKey(box, c.key);
                return;
            }
            box.close();
        });
        EXPECT_EQ(ShowToolMessageBox(L"one line", nullptr, nullptr, 0, 0), c.expected) << c.key;
    }
}

}  // namespace
