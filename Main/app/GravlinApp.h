// Start-up and shutdown of the batch tool around an existing QApplication: the look, the
// settings and language, the four message loops, the main window, the event loop, and an
// orderly stop once the main window is closed.
#pragma once

#include <functional>

class QApplication;
class CMainFrameEventImp;

// Returns the process's exit code, 0. shown, when given, runs once the main window is shown
// (before the event loop starts).
int RunGravlin(QApplication& app, const std::function<void(CMainFrameEventImp&)>& shown = {});
