// Draws pictures into the host's window and plays sound through SDL2, each only where the
// device exists: without a display or a sound device these do nothing and say so.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/frame.h>
}

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlView {
public:
    SdlView() = default;
    ~SdlView();
    SdlView(const SdlView&) = delete;
    SdlView& operator=(const SdlView&) = delete;

    // window: the host's native window; false when there is no display or no window.
    bool Attach(void* window);
    void Draw(const AVFrame& picture);
    // 16-bit mono PCM at the rate given; false when no sound device opens.
    bool Play(const uint8_t* pcm, size_t size, int sampleRate, uint16_t volume);
    void Detach();

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0, m_textureHeight = 0;
    uint32_t m_audio = 0;
    int m_audioRate = 0;
    // SDL counts its subsystem starts: each view starts audio once and ends it once.
    bool m_audioStarted = false;
    bool m_audioUnavailable = false;
};
