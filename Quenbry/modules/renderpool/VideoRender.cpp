/*
 * Drives one port of the play library bound to a window. Open takes a port, opens a stream,
 * installs the static callbacks with the render itself as their user pointer and starts playing;
 * Close stops, closes and gives the port back. Between them, callers feed bytes and adjust sound,
 * speed, colour and buffers, with 0 answered when an entry point is missing or the render is not
 * open. Decode and draw reports are forwarded to the host's callbacks under m_lock, which the
 * setters also take, so changing a callback waits for one that is running.
 */
#include "modules/renderpool/VideoRender.h"

#include <cstring>

#include "SdkLog.h"
#include "modules/renderpool/PlayPortTable.h"

namespace {

constexpr uint32_t kStreamBufferBytes = 0xE1000;
// Both talk ports lie outside the table's 32 to 63, so they never meet a port the table hands out,
// and FreePlayPort ignores them.
constexpr int32_t kTalkPort = 100;
constexpr int32_t kTalkCapturePort = 99;

// Host colour values are halved rounding up and ColourFromLibrary doubles them back: 255 gives 128
// and returns as 255, 0 stays 0, but 200 gives 100 and returns as 199, so only 0 and odd values
// come back unchanged.
uint8_t ColourToLibrary(uint8_t v) { return static_cast<uint8_t>((v + 1) / 2); }
uint8_t ColourFromLibrary(int32_t v) { return static_cast<uint8_t>(v == 0 ? 0 : 2 * v - 1); }

}  // namespace

CVideoRender::CVideoRender(void* window, const CPlayLibrary& library) : m_library(library), m_window(window) {
    m_info.dwSize = sizeof m_info;
    m_data.dwSize = sizeof m_data;
}

CVideoRender::~CVideoRender() {
    // While the port is open the library still holds this render as the user pointer of its
    // callbacks.
    if (m_open) Close();
}

void CVideoRender::Fail(bool tablePort) {
    if (tablePort) FreePlayPort(m_port);
    m_port = -1;
}

int32_t CVideoRender::Open(int32_t streamOpenFlag, int32_t mode) {
    const CPlayLibrary& l = m_library;
    // Every entry point that opening or closing needs must exist, checked before any port is
    // taken.
    if (!l.SetStreamOpenMode || !l.OpenStream || !l.SetDisplayCallBack || !l.CloseStream || !l.SetAudioCallBack ||
        !l.RigisterDrawFun || !l.Play || !l.PlaySoundShare || !l.SetDemuxCallBack || !l.Stop || !l.SetDecodeCallBack)
        return -1;
    if (m_open || mode < 0 || mode > 3) return -1;
    const bool tablePort = mode == 0 || mode == 3;
    m_port = tablePort ? AllocPlayPort() : mode == 1 ? kTalkPort : kTalkCapturePort;
    if (m_port < 0) return -1;
    // Each later failure undoes the steps before it: the stream is closed and the port given back,
    // and once the demux callback fails, playing is stopped as well.
    if (!l.SetStreamOpenMode(m_port, streamOpenFlag ? 1 : 0) ||
        !l.OpenStream(m_port, nullptr, 0, static_cast<int32_t>(kStreamBufferBytes))) {
        Fail(tablePort);
        return -1;
    }
    if (!l.SetDisplayCallBack(m_port, OnDisplay, this) || !l.SetAudioCallBack(m_port, OnAudio, this)) {
        l.CloseStream(m_port);
        Fail(tablePort);
        return -1;
    }
    // Whether these two registrations succeed is not checked; Open goes on either way.
    l.SetDecodeCallBack(m_port, OnDecode, this);
    l.RigisterDrawFun(m_port, OnDraw, this);
    if (!l.Play(m_port, m_window)) {
        l.CloseStream(m_port);
        Fail(tablePort);
        return -1;
    }
    // Every mode but 0 also starts shared sound, so a failure there fails the whole open.
    if (mode != 0) {
        if (!l.PlaySoundShare(m_port)) {
            l.CloseStream(m_port);
            Fail(tablePort);
            return -1;
        }
        m_sound = 1;
    }
    if (!l.SetDemuxCallBack(m_port, OnDemux, this)) {
        l.Stop(m_port);
        l.CloseStream(m_port);
        Fail(tablePort);
        return -1;
    }
    m_open = 1;
    return 0;
}

int32_t CVideoRender::Close() {
    if (!m_library.CloseStream || !m_library.Stop || !m_open) return -1;
    // Clearing the live-view link takes m_lock, so a decode or draw callback still running
    // finishes before the port is stopped.
    SetDataCallback(nullptr);
    // Both steps run even when the first fails; the library answers 0 for a failure, either
    // failure makes the result -1, and the port is freed and the state reset regardless.
    const int32_t stopped = m_library.Stop(m_port);
    const int32_t closed = m_library.CloseStream(m_port);
    FreePlayPort(m_port);
    m_port = -1;
    m_open = 0;
    m_sound = 0;
    return stopped == 0 || closed == 0 ? -1 : 0;
}

int32_t CVideoRender::OpenSound() {
    // Returns 0 without a library call when sound already plays; m_sound changes only on the
    // library's nonzero answer.
    if (!m_library.PlaySoundShare || !m_open || m_sound) return 0;
    const int32_t r = m_library.PlaySoundShare(m_port);
    if (r) m_sound = 1;
    return r;
}

int32_t CVideoRender::CloseSound() {
    if (!m_library.StopSoundShare || !m_open || !m_sound) return 0;
    const int32_t r = m_library.StopSoundShare(m_port);
    if (r) m_sound = 0;
    return r;
}

int32_t CVideoRender::SetVolume(int32_t percent) {
    if (!m_library.SetVolume || !m_open) return 0;
    // Percent scales to the library's 0 to 65535 range: 50 gives 50 x 65535 / 100 = 32767.
    return m_library.SetVolume(m_port, static_cast<uint16_t>(static_cast<uint32_t>(percent) * 65535u / 100u));
}

int32_t CVideoRender::Step(int32_t flag) {
    if (!m_library.Play || !m_library.OneByOne || !m_open) return 0;
    // Flag 0 enters single-frame stepping; any other flag resumes normal play, but only after
    // stepping was entered.
    if (flag == 0) {
        const int32_t r = m_library.OneByOne(m_port);
        if (r) m_stepping = 1;
        return r;
    }
    if (!m_stepping) return 0;
    const int32_t r = m_library.Play(m_port, m_window);
    if (r) m_stepping = 0;
    return r;
}

int32_t CVideoRender::CapturePicture(const char* path) {
    if (!m_library.CatchPic || !m_open || path == nullptr) return 0;
    return m_library.CatchPic(m_port, path);
}

int32_t CVideoRender::SetWindow(void* window) {
    // A window can change only while the port is closed; the pool's AcquireRender relies on this
    // -1 to skip a render still in use.
    if (m_open) return -1;
    m_window = window;
    m_sound = 0;
    return 0;
}

int32_t CVideoRender::InputData(const uint8_t* data, uint32_t length) {
    if (!m_library.InputData || m_port == -1) return 0;
    return m_library.InputData(m_port, data, length);
}

int32_t CVideoRender::AdjustFluency(int32_t level) {
    if (!m_library.AdjustFluency || level < 0 || level > 6 || m_port == -1) return 0;
    return m_library.AdjustFluency(m_port, level);
}

int32_t CVideoRender::ResetBuffers() {
    if (!m_library.ResetBuffer || !m_library.ResetSourceBuffer || !m_open) return -1;
    int32_t result = 0;
    // Resets buffer kinds 1 to 4 and then the source buffer, subtracting one per refusal: all
    // succeeding gives 0, two refusals give -2.
    for (int32_t kind = 1; kind <= 4; ++kind)
        if (m_library.ResetBuffer(m_port, kind) == 0) --result;
    if (m_library.ResetSourceBuffer(m_port) == 0) --result;
    return result;
}

int32_t CVideoRender::GetOsdTime(int32_t* year, int32_t* month, int32_t* day, int32_t* hour, int32_t* minute,
                                 int32_t* second) {
    if (!m_library.QueryInfo || !year || !month || !day || !hour || !minute || !second) return 0;
    int32_t values[6] = {};
    int32_t returned = 0;
    // Query kind 1 must fill exactly six values (24 bytes); any other length leaves the outputs
    // untouched and answers 0.
    if (!m_library.QueryInfo(m_port, 1, reinterpret_cast<uint8_t*>(values), sizeof values, &returned) ||
        returned != static_cast<int32_t>(sizeof values))
        return 0;
    *year = values[0];
    *month = values[1];
    *day = values[2];
    *hour = values[3];
    *minute = values[4];
    *second = values[5];
    return 1;
}

int32_t CVideoRender::SetColor(uint8_t c1, uint8_t c2, uint8_t c3, uint8_t c4) {
    if (!m_library.SetColor || !m_open) return 0;
    // The third and fourth values reach the library in swapped order, and GetColor swaps them
    // back, so the host's order round-trips.
    return m_library.SetColor(m_port, 0, ColourToLibrary(c1), ColourToLibrary(c2), ColourToLibrary(c4),
                              ColourToLibrary(c3));
}

int32_t CVideoRender::GetColor(uint8_t* c1, uint8_t* c2, uint8_t* c3, uint8_t* c4) {
    if (!m_library.GetColor || !m_open || !c1 || !c2 || !c3 || !c4) return 0;
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (!m_library.GetColor(m_port, 0, &a, &b, &c, &d)) return 0;
    *c1 = ColourFromLibrary(a);
    *c2 = ColourFromLibrary(b);
    *c3 = ColourFromLibrary(d);
    *c4 = ColourFromLibrary(c);
    return 1;
}

int32_t CVideoRender::SetDrawCallback(QB_DrawCallback callback, void* login, void* play, void* user) {
    std::lock_guard lock(m_lock);
    m_draw = callback;
    m_drawLogin = login;
    m_drawPlay = play;
    m_drawUser = user;
    return 1;
}

int32_t CVideoRender::SetDecodeCallback(QB_DecodeCallback callback, void* login, void* play, void* user, void* third) {
    std::lock_guard lock(m_lock);
    m_decode = callback;
    m_decodeLogin = login;
    m_decodePlay = play;
    m_decodeUser = user;
    m_decodeThird = third;
    return 1;
}

int32_t CVideoRender::SetDataCallback(void* liveViewEntry) {
    std::lock_guard lock(m_lock);
    m_liveView = liveViewEntry;
    return 1;
}

int32_t CVideoRender::OpenAudioRecord(PLAY_AudioRecordCallback callback, int32_t bits, int32_t rate, int32_t length,
                                      int32_t reserved, void* user) {
    if (!m_library.OpenAudioRecord) return 0;
    return m_library.OpenAudioRecord(callback, bits, rate, length, reserved, user);
}

int32_t CVideoRender::CloseAudioRecord() {
    if (!m_library.CloseAudioRecord) return 0;
    return m_library.CloseAudioRecord();
}

void CVideoRender::OnDecode(int32_t port, const PLAY_FrameData* data, const PLAY_FrameInfo* info, void* user) {
    auto* self = static_cast<CVideoRender*>(user);
    if (port != self->m_port) {
        SDK_LOG(kLogError, 0x90000001u, "error port!!!m_iPlayPort = %d,nPort = %d", self->m_port, port);
        return;
    }
    // Under the lock, so that clearing the callback waits for a call that is running.
    std::lock_guard lock(self->m_lock);
    // The user and third values may be null; the callback, its login and play values and both
    // library records must not be.
    if (!self->m_decode || !self->m_decodeLogin || !self->m_decodePlay || !data || !info) return;
    // The same m_data and m_info are overwritten for each frame and handed to the host by address.
    std::memcpy(self->m_data.dwData, data, sizeof self->m_data.dwData);
    std::memcpy(self->m_info.dwInfo, info, sizeof self->m_info.dwInfo);
    self->m_info.nYear = info->wYear;
    self->m_info.nMonth = info->wMonth;
    self->m_info.nDay = info->wDay;
    self->m_info.nHour = info->wHour;
    self->m_info.nMinute = info->wMinute;
    self->m_info.nSecond = info->wSecond;
    self->m_info.nMillisecond = info->wMilliseconds;
    self->m_decode(self->m_decodeLogin, self->m_decodePlay, &self->m_data, &self->m_info, self->m_decodeUser,
                   self->m_decodeThird);
}

void CVideoRender::OnDraw(int32_t port, void* dc, void* user) {
    auto* self = static_cast<CVideoRender*>(user);
    if (port != self->m_port) return;
    std::lock_guard lock(self->m_lock);
    if (self->m_draw) self->m_draw(self->m_drawLogin, self->m_drawPlay, dc, self->m_drawUser);
}

// The display, demux and audio reports carry nothing the host is given.
void CVideoRender::OnDisplay(int32_t, const uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, void*) {}

void CVideoRender::OnDemux(int32_t port, const uint8_t*, int32_t, const void* info, void*, void* user) {
    auto* self = static_cast<CVideoRender*>(user);
    if (port != self->m_port || info == nullptr) return;
    std::lock_guard lock(self->m_lock);
    const auto* frame = static_cast<const PLAY_FrameInfo*>(info);
    // Only demux reports of type 0xF0 are kept: their width and height fields are stored in
    // m_audioValues.
    if (frame->nType == 0xF0) {
        self->m_audioValues[0] = static_cast<int32_t>(frame->nWidth);
        self->m_audioValues[1] = static_cast<int32_t>(frame->nHeight);
    }
}

void CVideoRender::OnAudio(int32_t, const uint8_t*, int32_t, int32_t, int32_t, void*) {}
