#include "QtTestApp.h"

std::unique_ptr<QApplication> MakeOffscreenApp() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_uiframework";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}
