// F1 in the main window opens the tool's own manual beside the executable, through the
// desktop's handler for local files.
#include "app/GravlinApp.h"
#include "app/MainFrameEventImp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Collects each URL that QDesktopServices hands over instead of letting the desktop open it; Open
// has to be a slot because setUrlHandler calls it by name.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

TEST(Manual, F1OpensTheManualBesideTheTool) {
    UrlCatcher catcher;
    // Local file URLs passed to QDesktopServices::openUrl now reach catcher.Open, so no browser
    // starts; the handler is removed after the run so later tests get the normal behaviour back.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    RunGravlin(*qApp, [&](CMainFrameEventImp& frame) {
        auto* window = static_cast<QWidget*>(frame.ISFDialogEvent::GetUIWnd());
        ASSERT_NE(window, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // sendEvent delivers the key press synchronously, so the F1 handling has finished before
        // the close is queued.
        QCoreApplication::sendEvent(window, &press);
        // The zero-delay timer closes the window only after this callback has returned and events
        // are processed again.
        QTimer::singleShot(0, window, [window] { window->close(); });
    });
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // Exactly one URL, so F1 opened the manual once.
    ASSERT_EQ(catcher.urls.size(), 1);
    const QFileInfo manual(catcher.urls[0].toLocalFile());
    // The manual must sit in the executable's own folder.
    EXPECT_EQ(manual.absolutePath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(manual.fileName(), QStringLiteral("Operation Manual.html"));
    QFile file(manual.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // It describes the template's sheets and their columns.
    for (const char* word : {"Upgrade", "White List", "Black List", "Modify IP", "Modify Password", "Encode",
                             "Firmware File", "Section Start IP", "New Subnet Mask", "New Password",
                             "Smart Encode (TRUE/FALSE)", "Result"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
}

}  // namespace

#include "ManualTest.moc"
