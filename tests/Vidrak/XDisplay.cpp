/*
 * Starts a single Xvfb server per test process the first time a display is asked for, and learns
 * its display number from a pipe that Xvfb writes to once it accepts connections. Each TestWindow
 * opens its own Xlib connection and creates a mapped top-level window there. Mapping and resizing
 * wait for the matching StructureNotify event, so a later read sees the new state. Read fetches
 * the window's pixels back from the server as RGB, and Psnr compares two such images.
 */
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vidrak_test {

namespace {

class XvfbServer {
public:
    // The pipe is close-on-exec, so only the copy moved to descriptor 3 survives exec; -displayfd
    // 3 makes Xvfb write the number and a newline there. The child dies with the test process, and
    // its output goes to /dev/null. If exec fails, _exit closes the write end, the parent reads
    // end-of-file, and `number` stays empty.
    XvfbServer() {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        m_pid = ::fork();
        if (m_pid < 0) throw std::runtime_error("fork failed");
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(pipeFds[1], 3);  // dup2 clears close-on-exec
            int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        for (;;) {
            pollfd ready{pipeFds[0], POLLIN, 0};
            char c;
            // Reads one character at a time. It stops on a newline, end of file, a read error, or
            // 20 seconds without data.
            if (::poll(&ready, 1, 20000) <= 0 || ::read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(pipeFds[0]);
        if (number.empty()) throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
        m_name = ":" + number;
    }
    // SIGTERM, then waitpid, so the server is reaped rather than left as a zombie.
    ~XvfbServer() {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// Every call opens a fresh connection. XvfbDisplay starts the server on its first call.
Display* Open() {
    Display* display = XOpenDisplay(XvfbDisplay().c_str());
    if (!display) throw std::runtime_error("cannot open " + XvfbDisplay());
    return display;
}

// XWindowEvent blocks for this window's StructureNotify events and drops the ones of other types
// until the wanted type arrives.
void WaitFor(Display* display, Window window, int type) {
    XEvent event;
    do XWindowEvent(display, window, StructureNotifyMask, &event);
    while (event.type != type);
}

// The shift that brings a channel mask down to bit 0: 0xff00 gives 8. A zero mask gives 0, since
// counting trailing zeros of zero is undefined.
int Shift(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }

}  // namespace

// The function-local static starts the server on the first call only, and its destructor ends it
// at process exit. DISPLAY is set again on every call.
const std::string& XvfbDisplay() {
    static XvfbServer server;
    setenv("DISPLAY", server.Name().c_str(), 1);
    return server.Name();
}

// StructureNotifyMask is selected before mapping, so the MapNotify that WaitFor needs cannot
// arrive unseen.
TestWindow::TestWindow(int width, int height, int x, int y) : m_display(Open()) {
    int screen = DefaultScreen(m_display);
    m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), x, y, unsigned(width), unsigned(height), 0,
                                   BlackPixel(m_display, screen), BlackPixel(m_display, screen));
    XSelectInput(m_display, m_window, StructureNotifyMask);
    XMapWindow(m_display, m_window);
    WaitFor(m_display, m_window, MapNotify);
}

// The pixmap and the window go before the connection that created them.
TestWindow::~TestWindow() {
    if (m_pixmap) XFreePixmap(m_display, m_pixmap);
    Destroy();
    XCloseDisplay(m_display);
}

// Created on first use as 16x16 at the screen's default depth. XSync makes the server create it
// before the id is handed out.
uintptr_t TestWindow::Pixmap() {
    if (!m_pixmap) {
        m_pixmap = XCreatePixmap(m_display, m_window, 16, 16, unsigned(DefaultDepth(m_display, DefaultScreen(m_display))));
        XSync(m_display, False);
    }
    return m_pixmap;
}

void TestWindow::Resize(int width, int height) {
    XResizeWindow(m_display, m_window, unsigned(width), unsigned(height));
    WaitFor(m_display, m_window, ConfigureNotify);
}

void TestWindow::Clear() {
    XClearWindow(m_display, m_window);
    XSync(m_display, False);
}

// Zeroing m_window makes the destructor's own Destroy call a no-op after an explicit Destroy.
void TestWindow::Destroy() {
    if (!m_window) return;
    XDestroyWindow(m_display, m_window);
    XSync(m_display, False);
    m_window = 0;
}

// Fetches the whole window as a ZPixmap and splits each pixel by the image's channel masks. On the
// 24-bit screen a red mask of 0xff0000 shifts by 16.
RgbImage TestWindow::Read() {
    XWindowAttributes attributes;
    XGetWindowAttributes(m_display, m_window, &attributes);
    XImage* image = XGetImage(m_display, m_window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    if (!image) throw std::runtime_error("XGetImage failed");
    RgbImage out{attributes.width, attributes.height, {}};
    out.pixels.reserve(size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            out.pixels.push_back({uint8_t((pixel & image->red_mask) >> Shift(image->red_mask)),
                                  uint8_t((pixel & image->green_mask) >> Shift(image->green_mask)),
                                  uint8_t((pixel & image->blue_mask) >> Shift(image->blue_mask))});
        }
    XDestroyImage(image);
    return out;
}

// Returns 0 for different sizes or empty images. Otherwise it averages the squared error over
// every r, g and b sample. If every sample is off by 1, the mean is 1 and the result is 10
// log10(65025), about 48.1 dB.
double Psnr(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 0;
    double squared = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const double dr = a.pixels[i].r - b.pixels[i].r, dg = a.pixels[i].g - b.pixels[i].g,
                     db = a.pixels[i].b - b.pixels[i].b;
        squared += dr * dr + dg * dg + db * db;
    }
    const double mean = squared / (3.0 * double(a.pixels.size()));
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

}  // namespace vidrak_test
