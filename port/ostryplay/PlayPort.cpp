/*
 * Keeps a fixed set of numbered playback ports, each with a bounded queue of input chunks and a
 * worker thread that Play starts. Input fills the queue on the host's thread. Run pops one chunk
 * at a time, copies the settings under m_mutex, then works unlocked. Handle sends audio to the
 * audio callback and everything else to the H.264 decoder, whose pictures reach Picture; Picture
 * keeps the latest frame and its local time for snapshots and drawing.
 */
#include "PlayPort.h"

#include <ctime>

#include "BmpWriter.h"
#include "TnavPayload.h"

namespace {
// Type byte of a TNAV frame that carries audio; such frames never reach the decoder.
constexpr uint8_t kTnavAudio = 0xF0;
constexpr int kTalkSampleRate = 8000;
}  // namespace

PlayPort* PortAt(int32_t number) {
    if (number < 0 || number >= PLAY_MAX_PORT) return nullptr;
    // Never destroyed: a host may leave ports running when the process ends.
    static auto* ports = [] {
        auto* all = new std::array<PlayPort, PLAY_MAX_PORT>();
        // Each port learns its own index, which it passes as the first argument of every callback.
        for (int32_t i = 0; i < PLAY_MAX_PORT; ++i) (*all)[i].SetNumber(i);
        return all;
    }();
    return &(*ports)[number];
}

PlayPort::~PlayPort() {
    Close();
}

bool PlayPort::Open(uint32_t bufferSize) {
    std::lock_guard lock(m_mutex);
    if (m_open) return false;
    m_open = true;
    m_bufferSize = bufferSize ? bufferSize : 0xE1000;
    m_callbacks = {};
    m_queue.clear();
    m_queued = 0;
    m_paused = false;
    m_sound = false;
    m_haveLast = false;
    m_frames = 0;
    m_colors = {64, 64, 64, 64};
    m_opened = std::chrono::steady_clock::now();
    return true;
}

// Called with the lock held, and returns with it held again. The thread is moved out and the lock
// released before the join, because Run needs m_mutex to see m_quit. When a callback on the worker
// itself stops the port, joining would wait on itself, so the thread is detached instead.
void PlayPort::StopLocked(std::unique_lock<std::mutex>& lock) {
    if (!m_running) return;
    m_quit = true;
    m_wake.notify_all();
    std::thread t = std::move(m_thread);
    lock.unlock();
    if (t.get_id() == std::this_thread::get_id()) t.detach();  // stopped from one of its own callbacks
    else t.join();
    lock.lock();
    m_running = false;
    m_quit = false;
}

bool PlayPort::Close() {
    std::unique_lock lock(m_mutex);
    if (!m_open) return false;
    // The worker is stopped first, so that it no longer reads m_last or the queue when they are
    // cleared and freed below.
    StopLocked(lock);
    m_open = false;
    m_callbacks = {};
    m_queue.clear();
    m_queued = 0;
    av_frame_free(&m_last);
    m_haveLast = false;
    return true;
}

bool PlayPort::IsOpen() {
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool PlayPort::Play(void* window) {
    std::lock_guard lock(m_mutex);
    if (!m_open) return false;
    m_paused = false;
    // A running port only unpauses. The window given now is ignored, because Run reads m_window
    // once when it starts.
    if (m_running) return true;
    m_window = window;
    m_quit = false;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    m_running = true;
    return true;
}

bool PlayPort::Stop() {
    std::unique_lock lock(m_mutex);
    if (!m_open) return false;
    StopLocked(lock);
    return true;
}

bool PlayPort::Input(const uint8_t* data, uint32_t size) {
    if (data == nullptr || size == 0) return false;
    std::lock_guard lock(m_mutex);
    // A chunk that would push the queue past the limit is refused whole. With a limit of 100 and
    // 90 bytes queued, a 20-byte chunk is refused.
    if (!m_open || m_queued + size > m_bufferSize) return false;
    m_queue.emplace_back(data, data + size);
    m_queued += size;
    m_wake.notify_all();
    return true;
}

bool PlayPort::Reset() {
    std::lock_guard lock(m_mutex);
    if (!m_open) return false;
    m_queue.clear();
    m_queued = 0;
    // The decoder lives on the worker's stack, so its flush is only flagged here. Run applies it
    // before it decodes the next chunk it takes.
    m_reset = true;
    return true;
}

uint32_t PlayPort::Queued() {
    std::lock_guard lock(m_mutex);
    return m_queued;
}

// Each generated setter stores the callback with its user pointer. Run copies them for each chunk,
// so a change takes effect from the next chunk.
#define PLAY_SETTER(Name, Type, field)                   \
    bool PlayPort::Name(Type f, void* user) {            \
        std::lock_guard lock(m_mutex);                   \
        if (!m_open) return false;                       \
        m_callbacks.field = f;                           \
        m_callbacks.field##User = user;                  \
        return true;                                     \
    }
PLAY_SETTER(SetDisplay, PLAY_DisplayCallback, display)
PLAY_SETTER(SetAudio, PLAY_AudioCallback, audio)
PLAY_SETTER(SetDemux, PLAY_DemuxCallback, demux)
PLAY_SETTER(SetDraw, PLAY_DrawCallback, draw)
PLAY_SETTER(SetDecode, PLAY_DecodeCallback, decode)
#undef PLAY_SETTER

bool PlayPort::Sound(bool on) {
    std::lock_guard lock(m_mutex);
    if (!m_open || m_sound == on) return false;
    m_sound = on;
    return true;
}

bool PlayPort::SetVolume(uint16_t volume) {
    std::lock_guard lock(m_mutex);
    if (!m_open) return false;
    m_volume = volume;
    return true;
}

bool PlayPort::Pause(bool pause) {
    std::lock_guard lock(m_mutex);
    if (!m_open) return false;
    m_paused = pause;
    m_wake.notify_all();
    return true;
}

bool PlayPort::Step() {
    std::lock_guard lock(m_mutex);
    if (!m_open) return false;
    // Each call pauses the port and lets one more queued chunk through, not one picture. Run uses
    // up a step for each chunk it takes while paused.
    m_paused = true;
    ++m_steps;
    m_wake.notify_all();
    return true;
}

bool PlayPort::CatchPicture(const char* path) {
    std::lock_guard lock(m_mutex);
    if (!m_open || !m_haveLast || m_last == nullptr) return false;
    // The file is written under the lock, so Picture cannot replace m_last while it is being
    // written.
    return WriteBmp(*m_last, path);
}

bool PlayPort::LastTime(int32_t out[6]) {
    std::lock_guard lock(m_mutex);
    if (!m_open || !m_haveLast) return false;
    for (int i = 0; i < 6; ++i) out[i] = m_lastTime[i];
    return true;
}

bool PlayPort::SetColor(const std::array<int32_t, 4>& values) {
    std::lock_guard lock(m_mutex);
    if (!m_open) return false;
    // Any value outside 0..128 rejects the whole set and keeps the old values.
    for (int32_t v : values)
        if (v < 0 || v > 128) return false;
    m_colors = values;
    return true;
}

bool PlayPort::GetColor(std::array<int32_t, 4>& values) {
    std::lock_guard lock(m_mutex);
    if (!m_open) return false;
    values = m_colors;
    return true;
}

// Body of the worker thread. The decoder and the view are created and destroyed on this thread,
// and live only as long as this run.
void PlayPort::Run() {
    H264Decoder decoder;
    SdlView view;
    void* window = nullptr;
    {
        std::lock_guard lock(m_mutex);
        window = m_window;
    }
    view.Attach(window);
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Wakes to quit, or when a chunk is waiting and either playback is running or a step is
        // pending. A paused port with no steps leaves its queue untouched.
        m_wake.wait(lock, [&] { return m_quit || (!m_queue.empty() && (!m_paused || m_steps > 0)); });
        if (m_quit) break;
        if (m_reset) {
            decoder.Reset();
            m_reset = false;
        }
        std::vector<uint8_t> chunk = std::move(m_queue.front());
        m_queue.pop_front();
        m_queued -= static_cast<uint32_t>(chunk.size());
        if (m_paused && m_steps > 0) --m_steps;
        // Copies taken under the lock let the host change callbacks, sound and volume while this
        // chunk is handled unlocked.
        const Callbacks callbacks = m_callbacks;
        const bool sound = m_sound;
        const uint16_t volume = m_volume;
        lock.unlock();
        Handle(chunk, decoder, callbacks);
        TnavPayload payload;
        // The chunk is unwrapped again here. Only TNAV audio payloads are played, and only while
        // sound is on.
        if (sound && UnwrapTnav(chunk.data(), chunk.size(), payload) && payload.type == kTnavAudio)
            view.Play(payload.data, payload.size, kTalkSampleRate, volume);
        if (window != nullptr) {
            // m_last is shared with Picture, CatchPicture and Close, so the latest picture is
            // drawn with the lock held, once per chunk.
            std::lock_guard last(m_mutex);
            if (m_haveLast && m_last) view.Draw(*m_last);
        }
        lock.lock();
    }
}

void PlayPort::Handle(const std::vector<uint8_t>& chunk, H264Decoder& decoder, const Callbacks& callbacks) {
    const auto stamp = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_opened).count());
    TnavPayload payload;
    // A chunk that is not a TNAV frame is treated as raw video bytes with type 0.
    if (!UnwrapTnav(chunk.data(), chunk.size(), payload)) {
        payload.data = chunk.data();
        payload.size = chunk.size();
        payload.type = 0;
    }
    if (callbacks.demux) {
        PLAY_FrameInfo info{};
        info.nStampMs = static_cast<uint32_t>(stamp);
        info.nType = payload.type;
        callbacks.demux(m_number, payload.data, static_cast<int32_t>(payload.size), &info, nullptr, callbacks.demuxUser);
    }
    // Audio goes to the audio callback alone and never to the decoder.
    if (payload.type == kTnavAudio) {
        if (callbacks.audio)
            callbacks.audio(m_number, payload.data, static_cast<int32_t>(payload.size), stamp, 1, callbacks.audioUser);
        return;
    }
    // Each chunk is treated as a whole unit, so the parser is flushed and every picture comes out
    // before Handle returns.
    decoder.Feed(payload.data, payload.size, true, [&](const AVFrame& picture) { Picture(picture, callbacks); });
}

void PlayPort::Picture(const AVFrame& picture, const Callbacks& callbacks) {
    const auto now = std::chrono::system_clock::now();
    const time_t t = std::chrono::system_clock::to_time_t(now);
    tm local{};
    localtime_r(&t, &local);
    const auto ms = static_cast<uint16_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    uint32_t number = 0;
    {
        std::lock_guard lock(m_mutex);
        // m_last is allocated on the first picture and reused after that. If referencing fails,
        // m_haveLast is false until a later picture succeeds.
        if (m_last == nullptr) m_last = av_frame_alloc();
        if (m_last != nullptr) {
            av_frame_unref(m_last);
            m_haveLast = av_frame_ref(m_last, &picture) == 0;
        }
        const int32_t fields[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour,        local.tm_min,     local.tm_sec};
        for (int i = 0; i < 6; ++i) m_lastTime[i] = fields[i];
        number = ++m_frames;
    }
    const auto stamp = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_opened).count());
    if (callbacks.display) {
        // Size of a 4:2:0 picture, the luma plane plus two quarter-size chroma planes: 1920 by
        // 1080 gives 2073600 + 2 * 518400 = 3110400 bytes.
        const int size = picture.width * picture.height * 3 / 2;
        callbacks.display(m_number, picture.data[0], size, picture.width, picture.height, static_cast<int32_t>(stamp), 3,
                          callbacks.displayUser);
    }
    if (callbacks.decode) {
        PLAY_FrameData data{};
        data.nWidth = static_cast<uint32_t>(picture.width);
        data.nHeight = static_cast<uint32_t>(picture.height);
        data.nType = 3;
        data.nStrideY = static_cast<uint32_t>(picture.linesize[0]);
        data.nStrideUV = static_cast<uint32_t>(picture.linesize[1]);
        data.nFrameNumber = number;
        data.nStampMs = stamp;
        PLAY_FrameInfo info{};
        info.nWidth = data.nWidth;
        info.nHeight = data.nHeight;
        info.nStampMs = stamp;
        info.nType = 3;
        info.nKeyFrame = picture.key_frame ? 1 : 0;
        info.nFrameNumber = number;
        info.wYear = static_cast<uint16_t>(local.tm_year + 1900);
        info.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
        info.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
        info.wDay = static_cast<uint16_t>(local.tm_mday);
        info.wHour = static_cast<uint16_t>(local.tm_hour);
        info.wMinute = static_cast<uint16_t>(local.tm_min);
        info.wSecond = static_cast<uint16_t>(local.tm_sec);
        info.wMilliseconds = ms;
        callbacks.decode(m_number, &data, &info, callbacks.decodeUser);
    }
    if (callbacks.draw) callbacks.draw(m_number, nullptr, callbacks.drawUser);
}
