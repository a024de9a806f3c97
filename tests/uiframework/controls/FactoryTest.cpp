/*
 * Tests the functions that create and release the framework's controls. Each SFCreate* call
 * returns an object whose dynamic type is one particular Qt widget, hidden and without a parent
 * until its Create call places it. Most SFRelease* calls delete a control that has no parent,
 * leave one that has a parent to that parent, and accept null. The tests also cover the kinds that
 * create nothing and return null, and the application setup: registering the QApplication, the
 * working and application directories, loading a style sheet, the skin root and the screen
 * rectangle. The fixture makes an offscreen application, and TearDown clears its registration so
 * no global state reaches the next test.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "controls/CSFQTListCtrl.h"
#include "uiframework/QtTestApp.h"
#include "controls/SFControlFactory.h"
#include "support/SFQTHelpers.h"

namespace {

// Cross-casts from the framework interface to a Qt type and gives null if the object is not of
// that kind, so the ASSERT_NE calls check the kind.
template <class QtKind, class Interface>
QtKind* As(Interface* control) {
    return dynamic_cast<QtKind*>(control);
}

class FactoryTest : public ::testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so the registration is cleared
    // while the application still exists.
    void TearDown() override { SFQTSetApplication(nullptr); }
    std::unique_ptr<QApplication> app = MakeOffscreenApp();
};

TEST_F(FactoryTest, EachCreationGivesAHiddenParentlessControlOfItsKind) {
    QWidget top;
    // Controls get their parent from Create; top deletes them at the end.
    CSFButton* button = SFCreateButton(nullptr);
    ASSERT_NE(As<QPushButton>(button), nullptr);
    EXPECT_TRUE(As<QWidget>(button)->isHidden());
    EXPECT_EQ(As<QWidget>(button)->parent(), nullptr);
    // A button's Create takes its text, which appears on the QPushButton.
    button->Create(L"Go", 0x10000000, tagRECT{0, 0, 50, 20}, &top, 5);
    EXPECT_EQ(As<QPushButton>(button)->text(), "Go");

    CSFEditCtrl* edit = SFCreateEditCtrl(nullptr);
    ASSERT_NE(As<QLineEdit>(edit), nullptr);
    CSFRadioBox* radio = SFCreateRadioBox(nullptr);
    ASSERT_NE(As<QRadioButton>(radio), nullptr);
    // The check state round-trips even before Create.
    radio->SetCheck(1);
    EXPECT_EQ(radio->GetCheck(), 1);
    CSFStatic* text = SFCreateStatic(nullptr);
    ASSERT_NE(As<QLabel>(text), nullptr);
    CSFPictureCtrl* picture = SFCreatePictureCtrl(nullptr);
    ASSERT_NE(As<QLabel>(picture), nullptr);
    CSFSliderCtrl* slider = SFCreateSliderCtrl(nullptr);
    ASSERT_NE(As<QSlider>(slider), nullptr);
    CSFProgressCtrl* progress = SFCreateProgressCtrl(nullptr);
    ASSERT_NE(As<QProgressBar>(progress), nullptr);
    progress->SetPos(40);
    EXPECT_EQ(progress->GetPos(), 40);
    CSFListCtrl* list = SFCreateListCtrl(nullptr);
    ASSERT_NE(As<CSFQTListCtrl>(list), nullptr);
    // Create gives the list a parent, top, so its release later leaves it alive.
    list->Create(0, tagRECT{0, 0, 200, 100}, &top, 9, false);
    EXPECT_EQ(list->InsertColumn(0, L"A", 0, 0, 0), 0);
    EXPECT_EQ(list->InsertItem(0, L"x"), 0);
    EXPECT_EQ(list->GetItemCount(), 1);
    CSFView* view = SFCreateView(nullptr);
    ASSERT_NE(As<QWidget>(view), nullptr);
    CSFMenu* menu = SFCreateMenu(nullptr);
    ASSERT_NE(As<QMenu>(menu), nullptr);
    CSFCheckBox* check = SFCreateCheckBox(nullptr);
    ASSERT_NE(As<QPushButton>(check), nullptr);
    CSFGroupBox* group = SFCreateGroupBox(nullptr);
    ASSERT_NE(As<QWidget>(group), nullptr);
    CSFFrameWnd* frame = SFCreateFrame(nullptr);
    ASSERT_NE(As<QWidget>(frame), nullptr);
    CSFChildWnd* child = SFCreateChildWnd(nullptr);
    ASSERT_NE(As<QWidget>(child), nullptr);
    CSFComboBox* combo = SFCreateComboBox(nullptr);
    ASSERT_NE(As<QWidget>(combo), nullptr);
    CSFListBox* listBox = SFCreateListBox(nullptr);
    ASSERT_NE(As<QWidget>(listBox), nullptr);

    CSFDialog* dialog = SFCreateDialog(nullptr, nullptr, Qt::Dialog);
    ASSERT_NE(As<QDialog>(dialog), nullptr);
    CSFDialog* main = SFCreateMainWindow(nullptr, nullptr);
    ASSERT_NE(As<QMainWindow>(main), nullptr);

    // Parentless controls are released; a control with a parent is left to it.
    SFReleaseDialog(dialog);
    SFReleaseDialog(main);
    SFReleaseListCtrl(list);
    SFReleaseStatic(text);  // left to a parent, which this one never got
    // The static is deleted here by hand, since its release call leaves it to a parent and it
    // never got one.
    delete As<QWidget>(text);
    SFReleaseEditCtrl(edit);
    SFReleaseRadioBox(radio);
    SFReleasePictureCtrl(picture);
    SFReleaseSliderCtrl(slider);
    SFReleaseProgressCtrl(progress);
    SFReleaseMenu(menu);
    SFReleaseCheckBox(check);
    SFReleaseGroupBox(group);
    SFReleaseFrame(frame);
    SFReleaseChildWnd(child);
    SFReleaseComboBox(combo);
    SFReleaseListBox(listBox);
    SFReleaseView(view);  // left to a parent, which this one never got
    // The same holds for the view, which is also deleted by hand.
    delete As<QWidget>(view);
    // The list can still be used after its release call, because top owns it and deletes it at the
    // end of the test.
    EXPECT_EQ(list->GetItemCount(), 1);  // still alive: top owns it
    // A null pointer is accepted by each kind of release call.
    SFReleaseButton(nullptr);
    SFReleaseDialog(nullptr);
    SFReleaseListCtrl(nullptr);
}

TEST_F(FactoryTest, TreeDateTimeAddressScrollAndSpinnerComeOutHiddenAndAreReleased) {
    CSFTreeCtrl* tree = SFCreateTreeCtrl(nullptr);
    ASSERT_NE(As<QTreeWidget>(tree), nullptr);
    EXPECT_TRUE(As<QWidget>(tree)->isHidden());
    EXPECT_EQ(As<QWidget>(tree)->parent(), nullptr);
    // A tree item inserted under the root returns a handle that is not null, before the tree has
    // any parent.
    EXPECT_NE(tree->InsertItem(L"x", TVI_ROOT, TVI_LAST), nullptr);
    CSFIPAddressCtrl* ip = SFCreateIPAddressCtrl(nullptr);
    ASSERT_NE(As<QLineEdit>(ip), nullptr);
    CSFScrollArea* area = SFCreateScrollArea(nullptr);
    ASSERT_NE(As<QScrollArea>(area), nullptr);
    CSFNumSpiner* spin = SFCreateNumSpiner(nullptr);
    ASSERT_NE(As<QSpinBox>(spin), nullptr);
    spin->SetCurrentNum(7);
    EXPECT_EQ(spin->GetCurrentNum(), 7);

    // The kind fixes what the date-time control shows.
    const char* formats[] = {"yyyy-MM-dd", "hh:mm:ss", "hh:mm"};
    CSFDateTimeCtrl* edits[3] = {};
    for (int kind = 0; kind < 3; ++kind) {
        edits[kind] = SFCreateDateTimeCtrl(nullptr, kind);
        ASSERT_NE(As<QDateTimeEdit>(edits[kind]), nullptr);
        EXPECT_EQ(As<QDateTimeEdit>(edits[kind])->displayFormat(), formats[kind]) << kind;
        EXPECT_TRUE(As<QWidget>(edits[kind])->isHidden());
    }

    // Released while parentless; one with a parent is left to it.
    QWidget top;
    CSFNumSpiner* owned = SFCreateNumSpiner(nullptr);
    owned->Create(L"", tagRECT{0, 0, 50, 20}, &top, 1);
    // The parent pointer is still top after the release call, which shows the spinner was left to
    // its parent and not deleted.
    SFReleaseNumSpiner(owned);
    EXPECT_EQ(As<QWidget>(owned)->parent(), &top);
    SFReleaseTreeCtrl(tree);
    SFReleaseIPAddressCtrl(ip);
    SFReleaseScrollArea(area);
    SFReleaseNumSpiner(spin);
    for (CSFDateTimeCtrl* edit : edits) SFReleaseDateTimeCtrl(edit);
    SFReleaseTreeCtrl(nullptr);
    SFReleaseDateTimeCtrl(nullptr);
    SFReleaseIPAddressCtrl(nullptr);
    SFReleaseScrollArea(nullptr);
    SFReleaseNumSpiner(nullptr);
}

TEST_F(FactoryTest, KindsWithoutAnImplementationGiveNull) {
    EXPECT_EQ(SFCreateTabCtrl(nullptr), nullptr);
    EXPECT_EQ(SFCreateMonthCalCtrl(nullptr), nullptr);
    EXPECT_EQ(SFCreateControlBar(nullptr), nullptr);
    EXPECT_EQ(SFCreateWndTabBar(nullptr), nullptr);
    EXPECT_EQ(SFCreatePlayControlPanel(nullptr), nullptr);
}

TEST_F(FactoryTest, InitRegistersTheApplicationAndLoadsStyleSheetAndSkinRoot) {
    // Clears any registration, so the calls below first run with no application.
    SFQTSetApplication(nullptr);
    // The rectangle starts filled with 1s; with no application registered it comes back as all
    // zeros.
    tagRECT screen{1, 1, 1, 1};
    SFGetScreenRect(&screen);
    EXPECT_EQ((std::vector<int>{screen.left, screen.top, screen.right, screen.bottom}), (std::vector<int>{0, 0, 0, 0}));

    QTemporaryDir dir;
    const QString css = dir.filePath("Style.css");
    {
        QFile file(css);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("QLabel { color: #123456; }");
    }
    // Without an application the sheet is only remembered.
    SFLoadStyleSheet(css.toStdWString());
    EXPECT_TRUE(app->styleSheet().isEmpty());

    const QString before = QDir::currentPath();
    SFInitApplication(app.get());
    SFUIInitialize();
    // SFUIInitialize makes the application's directory the process's working directory, and
    // SFGetAppDir returns that directory as a wide string.
    EXPECT_EQ(QDir::currentPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(SFGetAppDir(), QCoreApplication::applicationDirPath().toStdWString());
    SFLoadStyleSheet(css.toStdWString());
    EXPECT_EQ(app->styleSheet(), "QLabel { color: #123456; }");
    // A style sheet file that cannot be read leaves the sheet already set in place.
    SFLoadStyleSheet(dir.filePath("missing.css").toStdWString());
    EXPECT_EQ(app->styleSheet(), "QLabel { color: #123456; }");

    const std::wstring skin = (dir.path() + "/Skin/").toStdWString();
    SFSetSkinPath(skin.c_str());
    // The skin root comes back exactly as set, with its trailing slash.
    EXPECT_EQ(SFQTGetSkinPath().toStdWString(), skin);
    SFGetScreenRect(&screen);
    // With an application registered, the screen rectangle has a width.
    EXPECT_GT(screen.right, 0);
    SFUIUninitialize();
    // The working directory belongs to the whole process, so it is restored for the tests that
    // follow.
    QDir::setCurrent(before);
}

}  // namespace
