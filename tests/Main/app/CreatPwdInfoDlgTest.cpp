// The create-password dialog as the user drives it, offscreen: the length field's filter,
// the refusals and their messages, the ways out that release the page's busy flag, and a
// whole run whose passwords a following password change carries to emulated devices.
#include "Main/app/GuiTestHelpers.h"
#include "Main/workbook/ReadColumn.h"
#include "support/DeviceEmulator.h"

#include "app/CreatPwdInfoDlg.h"
#include "app/GravlinApp.h"
#include "app/GravlinEventImp.h"
#include "app/LanguageTable.h"
#include "app/MainFrameEventImp.h"
#include "pages/BatchPage.h"

#include "controls/CSFQTRadioBox.h"
#include "windows/CSFQTDialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace gui_test;
using namespace workbook_test;
using testsupport::DeviceEmulator;

namespace {

// Calls GetUIWnd through the ISFDialogEvent base by name, then casts the handle to the main
// window's QWidget; the timers below use it as their context object.
QWidget* Window(CMainFrameEventImp& frame) { return static_cast<QWidget*>(frame.ISFDialogEvent::GetUIWnd()); }

// findChild returns the dialog's first QLineEdit descendant, so this takes the length field to be
// the only or first line edit in the dialog.
QLineEdit* LengthField(QWidget& dialog) { return dialog.findChild<QLineEdit*>(); }

CSFQTRadioBox* ClassBox(QWidget& dialog, int index) {
    QList<CSFQTRadioBox*> boxes = dialog.findChildren<CSFQTRadioBox*>();
    // Sorting by y maps index to screen order whatever order findChildren returns; index 2, for
    // example, is the special-characters box.
    std::sort(boxes.begin(), boxes.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    // QList::at needs index 0 to 3 here, one per box.
    return boxes.at(index);  // capital, lower, special, number from top to bottom
}

// Ticks exactly the classes named in "CLSN" (capital, lower, special, number).
void ChooseClasses(QWidget& dialog, const char* classes) {
    // Letter i of this string stands for box i, so "LN" wants boxes 1 and 2 ticked and boxes 0 and
    // 3 clear.
    const char letters[] = "CLSN";
    for (int i = 0; i < 4; ++i) {
        CSFQTRadioBox* box = ClassBox(dialog, i);
        const bool wanted = std::strchr(classes, letters[i]) != nullptr;
        // Clicks only when the box's state differs from the wanted one, so a box already right is
        // left alone: the dialog keeps its ticks between cases.
        if ((box->GetCheck() != 0) != wanted) QTest::mouseClick(box, Qt::LeftButton);
    }
}

void TypeLength(QWidget& dialog, const QString& keys) {
    QLineEdit* field = LengthField(dialog);
    // Clearing first makes the keys replace the earlier case's text instead of being appended to
    // it.
    field->clear();
    // Sent as key events rather than set as text, so the field's own input filter sees each key;
    // the field column of the cases records what survives it.
    QTest::keyClicks(field, keys);
}

// One message box as the handler received it; an empty Told stands for a case that showed no
// message, and the defaulted == compares text and title.
struct Told {
    std::wstring text;
    std::wstring title;
    bool operator==(const Told&) const = default;
};

// Both strings go through the language table, so the expectations match whatever language file is
// loaded.
Told Message(const wchar_t* text, const wchar_t* title) { return Told{TranslateText(text), TranslateText(title)}; }

// Runs the dialog modally over the running tool, as the page does, with act inside its loop.
int RunDialog(CMainFrameEventImp& frame, const std::function<void(CSFQTDialog&)>& act) {
    // The page's dialog sink; clearing its device list keeps the dialog from acting on devices of
    // an earlier run.
    std::shared_ptr<CCreatPwdInfoDlg> sink = frame.GetBatchPage()->GetCreatPwdDlg();
    sink->SetDevices({});
    // Armed before DoModalDlg, which blocks until the dialog ends; the polling timer fires inside
    // that modal loop and runs act there.
    WhenModal<CSFQTDialog>(act);
    // Set as the page sets it before opening the dialog, so the tests can see which ways out
    // release it.
    BatchPageBusy = true;
    // Returns the dialog's modal result, which is 2 for the Cancel, Escape and close endings
    // tested here.
    return sink->GetDialog()->DoModalDlg();
}

TEST(CreatePasswordDialog, FiltersTheLengthAndRefusesBadChoicesWithTheirMessages) {
    struct Case {
        QString keys;
        const char* classes;
        QString field;  // what the field shows after typing
        Told told;
    };
    // "40" shows "32" and "4x" shows "8", both taken without a message; the refused cases cover a
    // short length, an empty field, no classes and class sets other than lower plus number.
    const Case cases[] = {
        {"40", "LN", "32", {}},
        {"4x", "LN", "8", {}},
        {"7", "LN", "7", Message(L"Password Length of at least 8.", L"Error")},
        {"", "LN", "", Message(L"Please input Password Length.", L"Attention")},
        {"0008", "", "0008", Message(L"Password input error.", L"Error")},
        {"12", "CL", "12", Message(L"Password input error.", L"Error")},
        {"12", "S", "12", Message(L"Password input error.", L"Error")},
        {"12", "N", "12", Message(L"Password input error.", L"Error")},
    };
    std::vector<Told> told;
    std::vector<QString> fields;
    std::vector<bool> stayed;
    // Starts at -1 and the busy flag's copy at true, so a dialog that never ran fails the checks
    // at the end.
    int result = -1;
    bool busyAfterCancel = true;
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        // Stands in for the user answering each message; every message is recorded in order and
        // answered with 1.
        SetMessageBoxHandler([&](const std::wstring& text, const std::wstring& title, void*, int, int) {
            told.push_back(Told{text, title});
            return 1;
        });
        // A zero timer with the window as context runs once the tool's event loop is up, so the
        // dialog opens inside the running tool.
        QTimer::singleShot(0, Window(frame), [&] {
            result = RunDialog(frame, [&](CSFQTDialog& dialog) {
                // The field opens with 8 before any case has typed into it.
                EXPECT_EQ(LengthField(dialog)->text(), "8");
                for (const Case& c : cases) {
                    TypeLength(dialog, c.keys);
                    ChooseClasses(dialog, c.classes);
                    fields.push_back(LengthField(dialog)->text());
                    // Only refused lengths press OK: the accepted ones would start a job.
                    if (c.told.text.empty()) {
                        // An empty entry keeps told index-aligned with cases for the accepted
                        // lengths, which press nothing.
                        told.push_back(Told{});
                    } else {
                        // The refusal's message reaches the handler during this click; stayed then
                        // records that the dialog is still open.
                        QTest::mouseClick(FindButton(dialog, CCreatPwdInfoDlg::kOkId), Qt::LeftButton);
                    }
                    stayed.push_back(dialog.isVisible());
                }
                // Cancel ends the modal loop, which is why RunDialog returns here.
                QTest::mouseClick(FindButton(dialog, CCreatPwdInfoDlg::kCancelId), Qt::LeftButton);
            });
            // Read after DoModalDlg has returned, so it holds the flag as the Cancel left it.
            busyAfterCancel = BatchPageBusy;
            Window(frame)->close();
        });
    });
    // Checked first so indexing told, fields and stayed by i stays in range; each of the three
    // grows once per case.
    ASSERT_EQ(told.size(), std::size(cases));
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(fields[i], cases[i].field) << i;
        EXPECT_EQ(told[i], cases[i].told) << i;
        EXPECT_TRUE(stayed[i]) << i;
    }
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(busyAfterCancel);
}

TEST(CreatePasswordDialog, EscapeAndAWindowCloseLeaveWithoutAJobAndReleaseTheBusyFlag) {
    std::vector<std::pair<int, bool>> ends;  // DoModalDlg's result, busy flag afterwards
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        QTimer::singleShot(0, Window(frame), [&] {
            // Escape is sent to the dialog itself, which ends its modal loop.
            const int escape = RunDialog(frame, [](CSFQTDialog& dialog) { PressKey(dialog, Qt::Key_Escape); });
            ends.emplace_back(escape, BatchPageBusy);
            // A second modal run after the first has ended; the window system's close request is
            // its way out.
            const int closed = RunDialog(frame, [](CSFQTDialog& dialog) { dialog.close(); });
            ends.emplace_back(closed, BatchPageBusy);
            Window(frame)->close();
        });
    });
    // Both ways out return 2 and leave the busy flag false.
    EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{2, false}, {2, false}}));
}

bool OnlyLowerAndDigits(const std::string& p) {
    // Casting to unsigned char keeps islower and isdigit defined for bytes of 0x80 and above.
    const bool allowed = std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::islower(c) || std::isdigit(c); });
    const bool lower = std::any_of(p.begin(), p.end(), [](unsigned char c) { return std::islower(c); });
    const bool digit = std::any_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); });
    // True only when every character is a lowercase letter or a digit and at least one of each
    // occurs: "ab12" is true, "abcd" is false and "" is false, since any_of is false on an empty
    // range.
    return allowed && lower && digit;
}

std::string UserPassword(DeviceEmulator& devices, int device, const std::string& user) {
    Json::Value args;
    args["device"] = device;
    const Json::Value state = devices.Call("state", args);
    // Looks up the user by name in the emulated device's reported state.
    for (const Json::Value& u : state["users"])
        if (u["name"].asString() == user) return u["password"].asString();
    // On a miss, the text returned cannot equal a twelve-character password, so the comparison
    // fails and prints the device's state.
    return "no user " + user + " in " + state.toStyledString();
}

TEST(CreatePasswordDialog, ChosenLengthAndClassesReachTheJobAndTheDevices) {
    DeviceEmulator devices(DeviceEmulator::Options{"", 4});
    TempDir dir;
    const std::string workbook = dir.path() + "/batch.xlsx";
    // The fixture script writes the workbook with the four emulated ports; stderr is folded into
    // the output, and a non-zero exit stops the test.
    const std::string cmd = "/usr/bin/python3 " + Quote(ENGINE_FIXTURE_SCRIPT) + " " + Quote(workbook) + " " +
                            std::to_string(devices.Port(0)) + " " + std::to_string(devices.Port(1)) + " " +
                            std::to_string(devices.Port(2)) + " " + std::to_string(devices.Port(3)) + " " +
                            Quote(dir.path() + "/firmware.bin") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    std::vector<std::wstring> told;
    bool busyOnceAccepted = false;
    bool dialogHidden = false;
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        QWidget* window = Window(frame);
        std::shared_ptr<CGravlinEventImp> page = frame.GetBatchPage();
        // Called after this callback has returned: it captures by value.
        auto chooseWorkbook = [workbook] {
            WhenModal<QFileDialog>([workbook](QFileDialog& dialog) {
                dialog.selectFile(QString::fromStdString(workbook));
                static_cast<QDialog&>(dialog).accept();
            });
        };
        // The creation's completion message starts the password change with the new
        // passwords; the change's message ends the tool.
        SetMessageBoxHandler([&told, window, page, chooseWorkbook](const std::wstring& text, const std::wstring&,
                                                                   void*, int, int) {
            told.push_back(text);
            // The creation's completion text is matched in its translated form, because the
            // handler receives translated texts.
            if (text == TranslateText(L"Batch Creat Password done,please check excel.")) {
                // Deferred by a zero timer, so the password change starts only after this message
                // has been answered and the creation's handler has returned.
                QTimer::singleShot(0, window, [page, chooseWorkbook] {
                    chooseWorkbook();
                    page->OnBtnModifyPwd();
                });
            } else {
                // Any other message, the change's completion or an error alike, closes the tool,
                // so a failed step ends the run with its text left in told.
                QTimer::singleShot(0, window, [window] { window->close(); });
            }
            return 1;
        });
        QTimer::singleShot(0, window, [&, page, chooseWorkbook] {
            chooseWorkbook();
            // The file dialog's poller only matches a QFileDialog and this one only a CSFQTDialog,
            // so both can wait together; the file dialog shows first.
            WhenModal<CSFQTDialog>([&](CSFQTDialog& dialog) {
                TypeLength(dialog, "12");
                ChooseClasses(dialog, "LN");
                // Return accepts the dialog with length 12 and lower case plus numbers.
                PressKey(dialog, Qt::Key_Return);
                // Accepted: the job runs and will release the flag itself.
                busyOnceAccepted = BatchPageBusy;
            });
            page->OnBtnCreatPwd();
            // Checked after OnBtnCreatPwd has returned: the accepted dialog is hidden by then.
            dialogHidden = !dynamic_cast<QWidget*>(page->GetCreatPwdDlg()->GetDialog())->isVisible();
        });
    });
    EXPECT_TRUE(dialogHidden);
    EXPECT_TRUE(busyOnceAccepted);
    EXPECT_FALSE(BatchPageBusy);
    // Exactly two messages came: the creation's completion, then the change's.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1], TranslateText(L"Batch Modify Password done,please check excel."));

    // The sheet's first row names the operator of device 0, the third and fourth the admin of
    // device 1 (the fourth no longer logs in once the third changed the password).
    const auto column = ReadColumnWithOpenpyxl(workbook, 5, 5);
    for (int row = 2; row <= 5; ++row) {
        // Rows 2 to 5 are the four data rows below the header; each new password has the chosen
        // length and only the chosen classes.
        EXPECT_EQ(column.at(row).size(), 12u) << column.at(row);
        EXPECT_TRUE(OnlyLowerAndDigits(column.at(row))) << column.at(row);
    }
    EXPECT_EQ(UserPassword(devices, 0, "operator"), column.at(2));
    // Device 1 keeps row 4's password, because row 5's login failed after row 4 had changed it.
    EXPECT_EQ(UserPassword(devices, 1, "admin"), column.at(4));
}

}  // namespace
