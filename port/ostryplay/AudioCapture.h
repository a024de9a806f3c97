// Local sound capture through SDL2: one capture device at a time, its mono PCM cut into blocks
// of exactly the length the caller asked for and handed, in order, to the caller's callback.
// The callback runs on a thread of the capture's own, never on SDL's audio thread, so that it
// may close the capture or call back into the host's library without stalling the device.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "ostryplay.h"

class AudioCapture {
public:
    // The library's one capture; never destroyed, since a host may exit while capturing.
    static AudioCapture& Instance();

    // bits: 8 (signed) or 16 (signed, little-endian). False when already capturing, for values
    // it cannot capture, and when SDL has no capture device or the device does not open; then
    // nothing is left open.
    bool Open(PLAY_AudioRecordCallback callback, int32_t bits, int32_t rate, int32_t blockLength, void* user);
    // False when nothing was capturing. Once it returns, the callback is not called again,
    // unless it is closed from inside that callback, which then finishes on its own.
    bool Close();

private:
    struct Session;

    AudioCapture() = default;

    std::mutex m_lock;  // one open or close at a time
    uint32_t m_device = 0;
    std::shared_ptr<Session> m_session;
    std::thread m_deliverer;
};
