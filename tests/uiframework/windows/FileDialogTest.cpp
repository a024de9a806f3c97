/*
 * Exercises SFQTShowFileDialog against a real, non-native QFileDialog on an offscreen application,
 * over a temporary folder holding book.xlsx, old.xls and notes.txt. Because the call runs the
 * dialog modally and blocks, each test first arms WhenDialogOpens, whose polling timer fires
 * inside that modal loop, acts on the dialog and closes it; the call's return value and the buffer
 * or folder block it wrote are then checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTimer>

#include "uiframework/QtTestApp.h"
#include "windows/SFQTFileDialog.h"

namespace {

// Acts on the file dialog once it runs modally; the action runs inside its event loop.
void WhenDialogOpens(std::function<void(QFileDialog&)> act) {
    // Polls every 5 ms for the active modal widget; the timer is parented to qApp and stops and
    // deletes itself before acting, so the action runs once. act is captured by value because the
    // lambda outlives this function.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
    });
    poll->start(5);
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Empty files suffice: the tests only need names the filter can match or not.
        for (const char* name : {"book.xlsx", "old.xls", "notes.txt"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    std::unique_ptr<QApplication> app = MakeOffscreenApp();
    QTemporaryDir dir;
};

TEST_F(FileDialogTest, PicksAFileThroughTheFilterAndOpensThereNextTime) {
    const QString chosen = dir.filePath("book.xlsx");
    QStringList filters;
    bool native = true;
    WhenDialogOpens([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        dialog.selectFile(chosen);
        static_cast<QDialog&>(dialog).accept();  // the dialog's own Open button
    });
    wchar_t buffer[520] = {};
    // The filter text splits on ";;" into two name filters; the accepted path is copied into the
    // 520-wide buffer and the call returns 1.
    EXPECT_EQ(SFQTShowFileDialog(nullptr, buffer, 520, 1, nullptr, nullptr, 0, 0x800006, L"*.xlsx;;*.xls", nullptr), 1);
    EXPECT_EQ(std::wstring(buffer), chosen.toStdWString());
    EXPECT_EQ(filters, (QStringList{"*.xlsx", "*.xls"}));
    EXPECT_FALSE(native);

    // The next dialog opens at the last choice; cancelling returns 0 and writes nothing.
    QString opened;
    WhenDialogOpens([&](QFileDialog& dialog) {
        opened = dialog.directory().path();
        dialog.reject();
    });
    wchar_t untouched[520] = {};
    EXPECT_EQ(SFQTShowFileDialog(nullptr, untouched, 520, 1, nullptr, nullptr, 0, 0, L"*.xlsx", nullptr), 0);
    EXPECT_EQ(opened, chosen);  // the last choice itself, as the dialog was given it
    EXPECT_EQ(untouched[0], L'\0');
}

TEST_F(FileDialogTest, TheFilterHidesOtherFiles) {
    bool txtShown = false;
    bool xlsxShown = false;
    WhenDialogOpens([&](QFileDialog& dialog) {
        dialog.setDirectory(dir.path());
        // The file system model is found by the object name QFileDialog gives its internal model.
        auto* fs = dialog.findChild<QFileSystemModel*>("qt_filesystem_model");
        ASSERT_NE(fs, nullptr);
        // The model lists the folder in the background: look once the workbook is listed.
        auto* wait = new QTimer(&dialog);
        QObject::connect(wait, &QTimer::timeout, &dialog, [&, fs, wait] {
            const QModelIndex root = fs->index(dir.path());
            bool listed = false;
            for (int r = 0; r < fs->rowCount(root); ++r) {
                const QModelIndex i = fs->index(r, 0, root);
                // A listed file counts as shown only when enabled, since the dialog may list
                // non-matching files disabled rather than hide them.
                const bool usable = (fs->flags(i) & Qt::ItemIsEnabled) != 0;
                if (fs->fileName(i) == "notes.txt") txtShown = usable;
                if (fs->fileName(i) == "book.xlsx") xlsxShown = listed = usable;
            }
            // Keeps polling until book.xlsx is listed; txtShown then holds the last state seen for
            // notes.txt.
            if (!listed) return;
            wait->stop();
            dialog.reject();
        });
        wait->start(5);
    });
    wchar_t buffer[520] = {};
    EXPECT_EQ(SFQTShowFileDialog(nullptr, buffer, 520, 1, nullptr, nullptr, 0, 0, L"*.xlsx;;*.xls", nullptr), 0);
    EXPECT_TRUE(xlsxShown);
    EXPECT_FALSE(txtShown);
}

TEST_F(FileDialogTest, APathThatLeavesNoRoomForTheTerminatorIsRefused) {
    const QString chosen = dir.filePath("book.xlsx");
    WhenDialogOpens([&](QFileDialog& dialog) {
        dialog.selectFile(chosen);
        static_cast<QDialog&>(dialog).accept();  // the dialog's own Open button
    });
    // A buffer exactly as long as the path leaves no slot for the terminating zero: the call
    // returns 0 and the untouched # fill shows nothing was written.
    std::wstring small(static_cast<size_t>(chosen.size()), L'#');
    EXPECT_EQ(SFQTShowFileDialog(nullptr, small.data(), static_cast<UINT>(small.size()), 1, nullptr, nullptr, 0, 0,
                                 nullptr, nullptr),
              0);
    EXPECT_EQ(small, std::wstring(small.size(), L'#'));
}

TEST_F(FileDialogTest, FolderModeWritesIntoTheBlockOrOnlyRemembers) {
    WhenDialogOpens([&](QFileDialog& dialog) {
        dialog.selectFile(dir.path());
        static_cast<QDialog&>(dialog).accept();  // the dialog's own Open button
    });
    auto block = std::make_unique<SFFolderDialogBlock>();
    // Folder mode 0 with a block writes the accepted folder's path into block->folder and returns
    // 1.
    EXPECT_EQ(SFQTShowFileDialog(block.get(), nullptr, 0, 0, nullptr, nullptr, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(std::wstring(block->folder), dir.path().toStdWString());

    WhenDialogOpens([&](QFileDialog& dialog) {
        dialog.selectFile(dir.path());
        static_cast<QDialog&>(dialog).accept();  // the dialog's own Open button
    });
    // With neither block nor buffer, the same accepted choice returns 0.
    EXPECT_EQ(SFQTShowFileDialog(nullptr, nullptr, 0, 0, nullptr, nullptr, 0, 0, nullptr, nullptr), 0);
}

}  // namespace
