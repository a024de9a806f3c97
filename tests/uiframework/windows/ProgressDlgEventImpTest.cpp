/*
 * Checks CProgressDlgEventImp as the event sink of a CSFQTDialog: its message-ID table, that a
 * modeless Create leaves the dialog as it is, and that a modal run builds a centred animation
 * label, closes on the UI message for id 2 and reuses its label and movie on a second init.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QTimer>

#include "windows/CProgressDlgEventImp.h"
#include "windows/CSFQTDialog.h"
#include "interfaces/SFCustomEvent.h"
#include "uiframework/SkinTestSupport.h"

namespace {

using BusyProgressSink = SkinTest;

TEST_F(BusyProgressSink, CarriesItsOwnMessageMapForTheClosingMessage) {
    CProgressDlgEventImp sink(L"busy.png", 32, 32);
    int* ids = sink.GetThisMessageIDs();
    ASSERT_NE(ids, nullptr);
    // The table lists one id, 2, and ends at -1; the same array comes back on every call.
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(sink.GetThisMessageIDs(), ids);
}

TEST_F(BusyProgressSink, ModelessCreationBuildsNothing) {
    CProgressDlgEventImp sink(L"busy.png", 32, 32);
    CSFQTDialog dialog(&sink, nullptr, Qt::WindowFlags());
    sink.SetDialog(&dialog);
    dialog.MoveWindow(5, 5, 300, 200);
    EXPECT_EQ(dialog.Create(L"", nullptr), 1);
    EXPECT_EQ(sink.AnimationLabel(), nullptr);
    EXPECT_EQ(sink.Movie(), nullptr);
    EXPECT_EQ(dialog.size(), QSize(300, 200));
}

TEST_F(BusyProgressSink, ModalRunShowsTheCentredAnimationUntilTheUiMessageCancelsIt) {
    WritePng("busy.png", QSize(32, 32), QColor(200, 0, 0));
    // Side 32 centres the label in the 100 by 100 dialog at (100 - 32) / 2 = 34; side 101 is wider
    // than the dialog, and the label sits at the origin.
    struct {
        int side;
        QPoint at;
    } cases[] = {{32, {34, 34}}, {101, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        CProgressDlgEventImp sink(L"busy.png", c.side, c.side);
        CSFQTDialog dialog(&sink, nullptr, Qt::WindowFlags());
        sink.SetDialog(&dialog);
        // Runs once the modal loop is spinning: the sent id 3 is handled at once and must leave
        // the dialog up, while the posted id 2 ends the run with result 2.
        QTimer::singleShot(0, &dialog, [&] {
            // A UI message for another id is ignored; id 2 cancels.
            CSFCustomEvent other(275, 275, nullptr, 3);
            QApplication::sendEvent(&dialog, &other);
            EXPECT_TRUE(dialog.isVisible());
            QApplication::postEvent(&dialog, new CSFCustomEvent(275, 275, nullptr, 2));
        });
        // This closes a dialog that ignores id 2, with result 99. The check below then fails
        // instead of the test hanging.
        QTimer::singleShot(5000, &dialog, [&] { dialog.done(99); });
        EXPECT_EQ(dialog.DoModalDlg(), 2);
        ASSERT_NE(sink.AnimationLabel(), nullptr);
        EXPECT_EQ(sink.AnimationLabel()->geometry(), QRect(c.at, QSize(c.side, c.side)));
        EXPECT_EQ(sink.AnimationLabel()->parentWidget(), &dialog);
        ASSERT_NE(sink.Movie(), nullptr);
        EXPECT_EQ(sink.AnimationLabel()->movie(), sink.Movie());
        EXPECT_EQ(dialog.size(), QSize(100, 100));
        const QRect area = dialog.screen()->availableGeometry();
        EXPECT_EQ(dialog.pos(), QPoint(area.left() + (area.width() - 100) / 2, area.top() + (area.height() - 100) / 2));

        // A second modal run reuses the label and the movie.
        QLabel* label = sink.AnimationLabel();
        QMovie* movie = sink.Movie();
        EXPECT_EQ(sink.OnDlgInit(0), 0);
        EXPECT_EQ(sink.AnimationLabel(), label);
        EXPECT_EQ(sink.Movie(), movie);
        EXPECT_EQ(dialog.findChildren<QLabel*>().size(), 1);
    }
}

}  // namespace
