#include "AudioCapture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <utility>
#include <vector>

#include "SdlAudioSubsystem.h"

namespace {
// Blocks a slow callback has not taken yet; beyond this the oldest go: live sound that late is
// of no use, and the queue must not grow without bound.
constexpr size_t kMaxQueuedBlocks = 256;
// SDL's device period in sample frames: one block's worth, within what SDL takes well.
constexpr int kMaxDeviceFrames = 4096;
}  // namespace

// What SDL's audio thread and the delivering thread share; it outlives a delivering thread
// that was left to finish on its own.
struct AudioCapture::Session {
    Session(PLAY_AudioRecordCallback f, void* u, size_t length) : callback(f), user(u), blockLength(length) {}

    // SDL's audio thread: the device's sound, in whatever pieces SDL reads it.
    static void SDLCALL Captured(void* self, Uint8* data, int length) {
        if (length > 0) static_cast<Session*>(self)->Append(data, static_cast<size_t>(length));
    }

    void Append(const uint8_t* data, size_t length) {
        std::lock_guard guard(lock);
        while (length > 0) {
            const size_t take = std::min(length, blockLength - partial.size());
            partial.insert(partial.end(), data, data + take);
            data += take;
            length -= take;
            if (partial.size() < blockLength) break;
            if (blocks.size() == kMaxQueuedBlocks) blocks.pop_front();
            blocks.push_back(std::move(partial));
            partial = {};
        }
        wake.notify_one();
    }

    void Deliver() {
        std::unique_lock guard(lock);
        for (;;) {
            wake.wait(guard, [&] { return quit || !blocks.empty(); });
            if (quit) return;
            std::vector<uint8_t> block = std::move(blocks.front());
            blocks.pop_front();
            guard.unlock();
            callback(block.data(), static_cast<int32_t>(block.size()), user);
            guard.lock();
        }
    }

    void Quit() {
        {
            std::lock_guard guard(lock);
            quit = true;
            blocks.clear();
        }
        wake.notify_all();
    }

    const PLAY_AudioRecordCallback callback;
    void* const user;
    const size_t blockLength;

    std::mutex lock;
    std::condition_variable wake;
    std::vector<uint8_t> partial;
    std::deque<std::vector<uint8_t>> blocks;
    bool quit = false;
};

AudioCapture& AudioCapture::Instance() {
    static auto* capture = new AudioCapture();
    return *capture;
}

bool AudioCapture::Open(PLAY_AudioRecordCallback callback, int32_t bits, int32_t rate, int32_t blockLength,
                        void* user) {
    if (callback == nullptr || (bits != 8 && bits != 16) || rate <= 0 || blockLength <= 0) return false;
    std::lock_guard guard(m_lock);
    if (m_device != 0) return false;
    auto session = std::make_shared<Session>(callback, user, static_cast<size_t>(blockLength));

    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = bits == 8 ? AUDIO_S8 : AUDIO_S16LSB;
    want.channels = 1;
    want.samples = static_cast<Uint16>(std::clamp(blockLength / (bits / 8), 1, kMaxDeviceFrames));
    want.callback = &Session::Captured;
    want.userdata = session.get();
    SDL_AudioDeviceID device = 0;
    {
        auto sdlAudio = LockSdlAudio();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        // No changes allowed: SDL converts whatever the device gives into the format asked for.
        device = SDL_OpenAudioDevice(nullptr, 1, &want, nullptr, 0);
        if (device == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    try {
        m_deliverer = std::thread([session] { session->Deliver(); });
    } catch (const std::system_error&) {
        auto sdlAudio = LockSdlAudio();
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_device = device;
    m_session = std::move(session);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool AudioCapture::Close() {
    std::unique_lock guard(m_lock);
    if (m_device == 0) return false;
    {
        // Ends SDL's audio thread: no block is added after this.
        auto sdlAudio = LockSdlAudio();
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_device = 0;
    std::shared_ptr<Session> session = std::move(m_session);
    std::thread deliverer = std::move(m_deliverer);
    session->Quit();
    // The wait for a callback under way happens without the lock, so that the callback may
    // open or close a capture itself.
    guard.unlock();
    if (deliverer.get_id() == std::this_thread::get_id()) deliverer.detach();
    else deliverer.join();
    return true;
}
