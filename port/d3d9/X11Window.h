// Internal: a host's window on the X display that DISPLAY names, as a device presents into it.
// Each object has its own connection, so devices on different threads never share one, and X
// errors come back as results: a window that is gone or a display that is lost is a failed
// call, never a call into the host's error handler.
#pragma once

#include <cstdint>
#include <vector>

#include "Nv12ToRgb.h"
#include "d3d9soft.h"

struct xcb_connection_t;

namespace d3d9soft {

// Whether the id names an existing window (false when the display cannot be opened).
bool X11WindowExists(HWND window);

class X11Window {
public:
    explicit X11Window(HWND window);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // The window's size now; false when the window or the display is gone.
    bool Size(uint32_t* width, uint32_t* height);
    // Stretches the picture over the whole window as it is now.
    HRESULT Show(const Nv12View& picture);

private:
    xcb_connection_t* m_connection = nullptr;
    uint32_t m_window;
    std::vector<uint32_t> m_pixels;
};

}  // namespace d3d9soft
