// One port of the play library: a queue of input, a decoding thread that runs between Play and
// Stop, the callbacks it calls with each picture, and the last picture for snapshots.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "H264Decoder.h"
#include "SdlView.h"
#include "ostryplay.h"

class PlayPort {
public:
    explicit PlayPort(int32_t number = 0) : m_number(number) {}
    ~PlayPort();
    PlayPort(const PlayPort&) = delete;
    PlayPort& operator=(const PlayPort&) = delete;

    void SetNumber(int32_t number) { m_number = number; }
    bool Open(uint32_t bufferSize);
    bool Close();
    bool IsOpen();
    bool Play(void* window);
    bool Stop();
    bool Input(const uint8_t* data, uint32_t size);
    bool Reset();
    uint32_t Queued();

    bool SetDisplay(PLAY_DisplayCallback f, void* user);
    bool SetAudio(PLAY_AudioCallback f, void* user);
    bool SetDemux(PLAY_DemuxCallback f, void* user);
    bool SetDraw(PLAY_DrawCallback f, void* user);
    bool SetDecode(PLAY_DecodeCallback f, void* user);

    bool Sound(bool on);
    bool SetVolume(uint16_t volume);
    bool Pause(bool pause);
    bool Step();
    bool CatchPicture(const char* path);
    bool LastTime(int32_t out[6]);
    bool SetColor(const std::array<int32_t, 4>& values);
    bool GetColor(std::array<int32_t, 4>& values);

private:
    // The host's callbacks with their user pointers; Run copies the whole set for each chunk.
    struct Callbacks {
        PLAY_DisplayCallback display = nullptr;
        void* displayUser = nullptr;
        PLAY_AudioCallback audio = nullptr;
        void* audioUser = nullptr;
        PLAY_DemuxCallback demux = nullptr;
        void* demuxUser = nullptr;
        PLAY_DrawCallback draw = nullptr;
        void* drawUser = nullptr;
        PLAY_DecodeCallback decode = nullptr;
        void* decodeUser = nullptr;
    };

    void Run();
    void Handle(const std::vector<uint8_t>& chunk, H264Decoder& decoder, const Callbacks& callbacks);
    void Picture(const AVFrame& picture, const Callbacks& callbacks);
    void StopLocked(std::unique_lock<std::mutex>& lock);

    int32_t m_number;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = false;
    uint32_t m_bufferSize = 0;
    // Chunks waiting for the worker, oldest first. m_queued is the sum of their sizes and never
    // exceeds m_bufferSize.
    std::deque<std::vector<uint8_t>> m_queue;
    uint32_t m_queued = 0;
    Callbacks m_callbacks;
    std::thread m_thread;
    // True from a successful Play until StopLocked has joined or detached the thread.
    bool m_running = false;
    bool m_quit = false;
    bool m_paused = false;
    // Chunks still allowed through while paused, one per Step.
    int m_steps = 0;
    // Set by Reset and cleared by Run once it has flushed the decoder.
    bool m_reset = false;
    // Read once by Run when the thread starts.
    void* m_window = nullptr;
    bool m_sound = false;
    // Passed to SdlView::Play, where 0xFFFF is full volume.
    uint16_t m_volume = 0xFFFF;
    std::array<int32_t, 4> m_colors{64, 64, 64, 64};
    // Owned by the port and holding a reference to the latest picture; freed in Close.
    AVFrame* m_last = nullptr;
    // Local year, month, day, hour, minute and second of the latest picture.
    int32_t m_lastTime[6] = {};
    bool m_haveLast = false;
    uint32_t m_frames = 0;
    // Set by Open; it is the zero point of every stamp passed to callbacks.
    std::chrono::steady_clock::time_point m_opened;
};

// The library's ports, 0 to PLAY_MAX_PORT - 1; null for any other number.
PlayPort* PortAt(int32_t number);
