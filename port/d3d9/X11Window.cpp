/*
 * Gives window access over XCB with errors returned as results. X11WindowExists opens and closes a
 * connection for each check, while X11Window keeps one connection for its whole life. Show queries
 * the window's geometry and visual on every call, converts the NV12 picture to 32-bit pixels with
 * that visual's colour masks, and swaps byte order when the server needs it. It then sends the
 * pixels in bands of rows with checked requests, and collects every error through
 * xcb_request_check instead of the event queue.
 */
#include "X11Window.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace d3d9soft {

namespace {

// XCB replies are allocated with malloc, so they are owned with free as the deleter.
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPtr<Reply> Own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

// Window ids are 29 bits; anything wider cannot name a window.
bool PlausibleId(HWND window) { return window != 0 && window <= 0x1FFFFFFFu; }

// A null display name means DISPLAY is used; a connection in an error state must still be
// disconnected.
xcb_connection_t* Connect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (connection && xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return connection;
}

struct Geometry {
    uint32_t width = 0, height = 0;
    uint8_t depth = 0;
};

// A null reply means the request failed, for example because the window is gone.
bool QueryGeometry(xcb_connection_t* connection, uint32_t window, Geometry* geometry) {
    auto reply = Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!reply) return false;
    *geometry = {reply->width, reply->height, reply->depth};
    return true;
}

// The colour masks of the window's visual and its pixels' size in bits, or false for a visual
// that is not true colour.
bool QueryLayout(xcb_connection_t* connection, uint32_t window, uint8_t depth, PixelLayout* layout, int* bitsPerPixel) {
    auto attributes = Own(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes) return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_visualtype_t* visual = nullptr;
    // The outer loops stop once a visual is found; the break ends the innermost one.
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem && !visual; xcb_screen_next(&screen))
        for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem && !visual; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == attributes->visual) {
                    visual = visuals.data;
                    break;
                }
    // Direct-colour visuals are accepted as well, with their masks taken as they are.
    if (!visual || (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR && visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR))
        return false;
    *layout = {visual->red_mask, visual->green_mask, visual->blue_mask};
    *bitsPerPixel = 0;
    // The last pixmap format with the window's depth wins; with none, bitsPerPixel stays 0, which
    // Show rejects.
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
        if (format.data->depth == depth) *bitsPerPixel = format.data->bits_per_pixel;
    return true;
}

}  // namespace

// The reply is owned memory, so it may be freed after the connection is closed.
bool X11WindowExists(HWND window) {
    if (!PlausibleId(window)) return false;
    xcb_connection_t* connection = Connect();
    if (!connection) return false;
    // Attributes, unlike a geometry, exist for windows only, not for other drawables.
    auto attributes = Own(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, uint32_t(window)), nullptr));
    xcb_disconnect(connection);
    return attributes != nullptr;
}

// An implausible id leaves the connection null, so Size and Show fail.
X11Window::X11Window(HWND window) : m_connection(PlausibleId(window) ? Connect() : nullptr), m_window(uint32_t(window)) {}

X11Window::~X11Window() {
    if (m_connection) xcb_disconnect(m_connection);
}

bool X11Window::Size(uint32_t* width, uint32_t* height) {
    Geometry geometry;
    if (!m_connection || !QueryGeometry(m_connection, m_window, &geometry)) return false;
    *width = geometry.width;
    *height = geometry.height;
    return true;
}

// Geometry and layout are read again on each call, so a resized window is covered in full.
HRESULT X11Window::Show(const Nv12View& picture) {
    if (!m_connection || xcb_connection_has_error(m_connection)) return D3DERR_INVALIDCALL;
    Geometry geometry;
    if (!QueryGeometry(m_connection, m_window, &geometry)) return D3DERR_INVALIDCALL;
    PixelLayout layout{};
    int bitsPerPixel = 0;
    if (!QueryLayout(m_connection, m_window, geometry.depth, &layout, &bitsPerPixel)) return D3DERR_INVALIDCALL;
    // Only 32-bit pixels match the uint32_t buffer.
    if (bitsPerPixel != 32) return D3DERR_NOTAVAILABLE;
    const uint32_t width = geometry.width, height = geometry.height;
    // The buffer is reused between calls; a huge window's failed allocation becomes E_OUTOFMEMORY.
    try {
        m_pixels.resize(size_t(width) * height);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    StretchNv12ToRgb(picture, layout, m_pixels.data(), width, height);
    // Pixels are swapped when the server wants the most significant byte first.
    if (xcb_get_setup(m_connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        for (uint32_t& pixel : m_pixels) pixel = __builtin_bswap32(pixel);

    // One request carries at most the server's maximum length: send the picture in bands of rows.
    const size_t rowBytes = size_t(width) * 4;
    // The maximum is given in 4-byte units. With 65535 units (262,140 bytes) and a 1920-pixel row
    // of 7680 bytes, (262140 - 24) / 7680 gives 34 rows per band.
    const size_t maximumBytes = size_t(xcb_get_maximum_request_length(m_connection)) * 4;
    const size_t headerBytes = 24;
    // When not even one row fits next to the 24-byte request header, the picture cannot be sent.
    if (maximumBytes <= headerBytes + rowBytes) return D3DERR_INVALIDCALL;
    const uint32_t bandRows = uint32_t(std::min<size_t>(height, (maximumBytes - headerBytes) / rowBytes));

    // A fresh graphics context for each call, freed after the last band.
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    std::vector<xcb_void_cookie_t> cookies;
    cookies.push_back(xcb_create_gc_checked(m_connection, gc, m_window, 0, nullptr));
    for (uint32_t top = 0; top < height; top += bandRows) {
        const uint32_t rows = std::min(bandRows, height - top);
        cookies.push_back(xcb_put_image_checked(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, gc, uint16_t(width),
                                                uint16_t(rows), 0, int16_t(top), 0, geometry.depth,
                                                uint32_t(rowBytes * rows),
                                                reinterpret_cast<const uint8_t*>(m_pixels.data() + size_t(top) * width)));
    }
    cookies.push_back(xcb_free_gc_checked(m_connection, gc));
    // Every cookie is checked and each error freed, so a failure in one band does not hide another
    // or leak.
    bool failed = false;
    for (xcb_void_cookie_t cookie : cookies)
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            std::free(error);
            failed = true;
        }
    // A connection broken during the calls fails the show as well.
    return failed || xcb_connection_has_error(m_connection) ? D3DERR_INVALIDCALL : S_OK;
}

}  // namespace d3d9soft
