#include "uiframework/QtTestApp.h"

std::unique_ptr<QApplication> MakeOffscreenApp() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_uiframework";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    // The toolkit keeps the application's style sheet across application objects: every
    // test starts without the one an earlier test set.
    app->setStyleSheet(QString());
    return app;
}
