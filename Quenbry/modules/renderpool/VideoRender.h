// One play port of the play library bound to a window: the live-view, playback and talk modules
// feed it bytes, the library decodes and paints, and the render passes the library's decode and
// draw callbacks on to the host. Renders are lent out by the render pool.
#pragma once

#include <cstdint>
#include <mutex>

#include "modules/renderpool/PlayLibrary.h"
#include "quenbry/quenbry.h"

class CVideoRender {
public:
    explicit CVideoRender(void* window, const CPlayLibrary& library = ThePlayLibrary());
    // Closes a port still open first, so that no library callback reaches a freed render.
    virtual ~CVideoRender();
    CVideoRender(const CVideoRender&) = delete;
    CVideoRender& operator=(const CVideoRender&) = delete;

    // mode 0 and 3 take a port from the table, 1 uses port 100, 2 port 99. 0 or -1.
    int32_t Open(int32_t streamOpenFlag, int32_t mode);
    int32_t Close();
    int32_t OpenSound();
    int32_t CloseSound();
    int32_t SetVolume(int32_t percent);
    int32_t Step(int32_t flag);
    int32_t CapturePicture(const char* path);
    int32_t SetWindow(void* window);
    int32_t InputData(const uint8_t* data, uint32_t length);
    int32_t AdjustFluency(int32_t level);
    int32_t ResetBuffers();
    int32_t GetOsdTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute, int32_t* second);
    int32_t SetColor(uint8_t c1, uint8_t c2, uint8_t c3, uint8_t c4);
    int32_t GetColor(uint8_t* c1, uint8_t* c2, uint8_t* c3, uint8_t* c4);
    int32_t SetDrawCallback(QB_DrawCallback callback, void* login, void* play, void* user);
    int32_t SetDecodeCallback(QB_DecodeCallback callback, void* login, void* play, void* user, void* third);
    int32_t SetDataCallback(void* liveViewEntry);
    int32_t OpenAudioRecord(PLAY_AudioRecordCallback callback, int32_t bits, int32_t rate, int32_t length,
                            int32_t reserved, void* user);
    int32_t CloseAudioRecord();

    bool IsOpen() const { return m_open; }
    int32_t Port() const { return m_port; }
    void* Window() const { return m_window; }

private:
    static void OnDecode(int32_t port, const PLAY_FrameData* data, const PLAY_FrameInfo* info, void* user);
    static void OnDraw(int32_t port, void* dc, void* user);
    static void OnDisplay(int32_t port, const uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, void* user);
    static void OnDemux(int32_t port, const uint8_t*, int32_t, const void* info, void*, void* user);
    static void OnAudio(int32_t port, const uint8_t*, int32_t, int32_t, int32_t, void* user);
    void Fail(bool tablePort);

    const CPlayLibrary& m_library;
    void* m_window;
    int32_t m_port = -1;
    int32_t m_open = 0;
    int32_t m_stepping = 0;
    int32_t m_sound = 0;
    int32_t m_audioValues[2] = {};

    std::mutex m_lock;  // the callbacks below and the live-view link
    QB_DrawCallback m_draw = nullptr;
    void* m_drawLogin = nullptr;
    void* m_drawPlay = nullptr;
    void* m_drawUser = nullptr;
    QB_DecodeCallback m_decode = nullptr;
    void* m_decodeLogin = nullptr;
    void* m_decodePlay = nullptr;
    void* m_decodeUser = nullptr;
    void* m_decodeThird = nullptr;
    QB_DecodeFrameInfo m_info{};
    QB_DecodeFrameData m_data{};
    void* m_liveView = nullptr;
};
