// The host's live-view parameters. The record holds pointers, so it takes its natural 64-bit
// layout: dwSize is sizeof, and every version cut is a field's offsetof + sizeof.
#pragma once

#include <cstdint>

struct RealPlayParams {
    uint32_t dwSize;
    const void* playUrl;       // the URL record to play
    void* dataCallback;        // the host's frame callback
    void* dataUser;
    void* window;              // where the video is drawn
    void* disconnectCallback;
    void* disconnectUser;
};
