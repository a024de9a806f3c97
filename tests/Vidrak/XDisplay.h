// A real X display for the tests that draw into a host's window: an Xvfb server of this test
// process (started on first use, ended with the process) and windows on it made with Xlib, as a
// host would make them, whose pixels are read back from the server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace vidrak_test {

// Starts the server once and points DISPLAY at it; fails the calling test when it cannot start.
const std::string& XvfbDisplay();

struct Rgb {
    uint8_t r, g, b;
};

struct RgbImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};

class TestWindow {
public:
    // A mapped top-level window with a black background, at (x, y).
    TestWindow(int width, int height, int x = 0, int y = 0);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    uintptr_t Id() const { return m_window; }
    // A pixmap of the window's screen: a drawable that is not a window.
    uintptr_t Pixmap();
    void Resize(int width, int height);
    // Paints the window black again.
    void Clear();
    void Destroy();
    RgbImage Read();

private:
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_pixmap = 0;
};

// Peak signal-to-noise ratio over the three colour channels, in dB (99 for equal images).
double Psnr(const RgbImage& a, const RgbImage& b);

}  // namespace vidrak_test
