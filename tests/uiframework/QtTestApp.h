// A QApplication on the offscreen platform for the length of one test.
#pragma once

#include <memory>

#include <QApplication>

std::unique_ptr<QApplication> MakeOffscreenApp();
