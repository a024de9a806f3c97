/*
 * Wraps SDL2 for one worker thread. Attach turns the host's native window into an SDL window with
 * a renderer. Draw streams each 4:2:0 picture into a texture sized to it. Play opens a mono 16-bit
 * device on first use and queues scaled PCM to it. Audio subsystem starts and device opens and
 * closes all take the shared SDL audio lock.
 */
#include "SdlView.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "SdlAudioSubsystem.h"

namespace {

// A display counts as present only when X11 or Wayland announces one in the environment.
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

}  // namespace

SdlView::~SdlView() { Detach(); }

bool SdlView::Attach(void* window) {
    // -1 is the SDK's "no window" (a port that only plays sound), never a window to draw into.
    if (window == nullptr || window == reinterpret_cast<void*>(intptr_t{-1}) || !HaveDisplay()) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    m_window = SDL_CreateWindowFrom(window);
    if (m_window == nullptr) return false;
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    return m_renderer != nullptr;
}

void SdlView::Draw(const AVFrame& picture) {
    if (m_renderer == nullptr || picture.format != 0 /* AV_PIX_FMT_YUV420P */) return;
    // The texture is rebuilt whenever the picture size changes. A failed rebuild leaves it null,
    // so the next picture tries again.
    if (m_texture == nullptr || m_textureWidth != picture.width || m_textureHeight != picture.height) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                      picture.height);
        m_textureWidth = picture.width;
        m_textureHeight = picture.height;
        if (m_texture == nullptr) return;
    }
    // IYUV takes the Y, U and V planes in that order, each with its own stride.
    SDL_UpdateYUVTexture(m_texture, nullptr, picture.data[0], picture.linesize[0], picture.data[1], picture.linesize[1],
                         picture.data[2], picture.linesize[2]);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

bool SdlView::Play(const uint8_t* pcm, size_t size, int sampleRate, uint16_t volume) {
    // The device is opened on first use and reopened when the rate changes.
    if (m_audio == 0 || m_audioRate != sampleRate) {
        auto sdlAudio = LockSdlAudio();
        if (m_audio != 0) SDL_CloseAudioDevice(m_audio);
        m_audio = 0;
        // Once no audio subsystem or device has been found, every later call fails at once without
        // retrying.
        if (m_audioUnavailable) return false;
        if (!m_audioStarted) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                m_audioUnavailable = true;
                return false;
            }
            m_audioStarted = true;
        }
        if (SDL_GetNumAudioDevices(0) <= 0) {
            m_audioUnavailable = true;
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = sampleRate;
        want.format = AUDIO_S16LSB;
        want.channels = 1;
        want.samples = 1024;
        m_audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_audio == 0) return false;
        m_audioRate = sampleRate;
        SDL_PauseAudioDevice(m_audio, 0);
    }
    std::vector<uint8_t> scaled(size);
    // Mixing into a zero-filled buffer yields the input scaled by volume: 65535 maps to
    // SDL_MIX_MAXVOLUME, and 32768 maps to 64.
    SDL_MixAudioFormat(scaled.data(), pcm, AUDIO_S16LSB, static_cast<uint32_t>(size),
                       static_cast<int>(volume) * SDL_MIX_MAXVOLUME / 65535);
    return SDL_QueueAudio(m_audio, scaled.data(), static_cast<uint32_t>(size)) == 0;
}

void SdlView::Detach() {
    {
        auto sdlAudio = LockSdlAudio();
        if (m_audio != 0) SDL_CloseAudioDevice(m_audio);
        m_audio = 0;
        if (m_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioStarted = false;
    }
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
}
