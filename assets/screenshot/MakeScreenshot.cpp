// Starts the batch tool as its executable does, renders its main window (children included)
// into a PNG and closes it again. Used for the README's picture, so that the picture shows
// the window as the code builds it.
// Usage: make_screenshot <PNG file>     (run on any Qt platform; the offscreen one needs no display)
#include "app/GravlinApp.h"
#include "app/MainFrameEventImp.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_screenshot <PNG file>\n");
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    int argcApp = 1;
    QApplication app(argcApp, argv);
    bool saved = false;
    const int code = RunGravlin(app, [&](CMainFrameEventImp& frame) {
        auto* window = static_cast<QWidget*>(frame.ISFDialogEvent::GetUIWnd());
        if (window == nullptr) return;
        // Once the window's first events are through, as a user would see it.
        QTimer::singleShot(200, window, [window, &target, &saved] {
            saved = window->grab().save(target, "PNG");
            window->close();
        });
    });
    if (!saved) {
        std::fprintf(stderr, "make_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return code;
}
