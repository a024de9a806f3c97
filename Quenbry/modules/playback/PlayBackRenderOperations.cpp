// The picture, sound and colour operations on a playback handle, and its byte count.
#include <cstring>

#include "modules/playback/PlayBackFunMdl.h"
#include "modules/renderpool/RenderRecordOperations.h"
#include "modules/renderpool/VideoRender.h"

namespace {

// Reads the leading 32-bit size field through memcpy, which works for a record at any alignment.
// The record must hold at least 4 bytes.
uint32_t SizeOf(const void* record) {
    uint32_t size = 0;
    std::memcpy(&size, record, sizeof size);
    return size;
}

}  // namespace

int32_t CPlayBackFunMdl::CapturePicture(void* handle, const void* record) {
    if (record == nullptr) return QB_ERROR_INVALID_HANDLE;
    // m_lock also guards the entry list that CloseSound walks. It stays held through the render
    // call, so the entry found here remains in place while that call runs.
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    return RenderCapturePicture(e->render, record);
}

int32_t CPlayBackFunMdl::OpenSound(void* handle) {
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr || e->render == nullptr) return QB_ERROR_INVALID_HANDLE;
    // The render returns 0 on failure. The entry's sound flag is set only after a success, and
    // CloseSound reads that flag.
    if (e->render->OpenSound() == 0) return QB_ERROR_OPEN_SOUND_FAILED;
    e->sound = 1;
    return 0;
}

// Returns -1 when no entry has its sound open. Otherwise it returns the outcome of the last entry
// tried. For example, if A fails and then B closes, the result is 0. A failed entry keeps its
// flag, so the next call tries it again.
int32_t CPlayBackFunMdl::CloseSound() {
    std::lock_guard lock(m_lock);
    int32_t result = -1;
    for (auto& e : m_entries) {
        if (e->render == nullptr || !e->sound) continue;
        if (e->render->CloseSound() != 0) {
            e->sound = 0;
            result = 0;
        } else {
            result = QB_ERROR_CLOSE_SOUND_FAILED;
        }
    }
    return result;
}

int32_t CPlayBackFunMdl::SetVolume(void* handle, int32_t percent) {
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    return RenderSetVolume(e->render, percent);
}

int32_t CPlayBackFunMdl::ClientSetVideoEffect(void* handle, const void* record) {
    if (record == nullptr) return QB_ERROR_INVALID_HANDLE;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    return RenderSetVideoEffect(e->render, record);
}

int32_t CPlayBackFunMdl::ClientGetVideoEffect(void* handle, void* record) {
    // The record's declared size must cover a whole QB_VideoEffect; a smaller record is refused
    // before the lookup.
    if (record == nullptr || SizeOf(record) < sizeof(QB_VideoEffect)) return QB_ERROR_INVALID_HANDLE;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    return RenderGetVideoEffect(e->render, record);
}

int32_t CPlayBackFunMdl::GetStatiscFlux(CDevice* device, void* handle) {
    if (device == nullptr) return -1;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return -1;
    // Stopping, reading and restarting the counter means each call returns the bytes counted since
    // the previous call.
    const uint32_t count = e->stream->StopCountBytes();
    e->stream->StartCountBytes();
    return static_cast<int32_t>(count);
}
