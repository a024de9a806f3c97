/*
 * Runs live view. RealPlay checks and copies the caller's versioned record, takes and opens a
 * render for the window, then builds and starts a live COperateStream. It keeps one Entry per
 * play, keyed by the stream pointer, in a list guarded by m_lock. OnStreamData runs for each frame
 * with that Entry as its user value and feeds the render, the host's callback and an optional save
 * file guarded by the entry's own lock. The other calls look the entry up by handle under m_lock.
 * StopEntry stops the stream before it releases the render and closes the file.
 */
#include "modules/realplay/RealPlayFunMdl.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include "SdkLog.h"
#include "VersionedCopy.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "modules/realplay/LiveUrl.h"
#include "modules/renderpool/RenderPoolFunMdl.h"
#include "modules/renderpool/RenderRecordOperations.h"

namespace {

// True when the caller's dwSize covers the whole field. For a field of 8 bytes at offset 16,
// dwSize must be at least 24.
template <class Record, class Field>
bool Reaches(const Record& r, const Field Record::*field) {
    const auto* base = reinterpret_cast<const char*>(&r);
    const auto offset = reinterpret_cast<const char*>(&(r.*field)) - base;
    return r.dwSize >= static_cast<uint32_t>(offset) + sizeof(Field);
}

// The first 4 bytes of a record are its dwSize; memcpy reads them without needing an aligned
// pointer.
uint32_t SizeOf(const void* record) {
    uint32_t size = 0;
    std::memcpy(&size, record, sizeof size);
    return size;
}

// A versioned copy: each field only when the caller's record reaches its end.
QB_RealPlayParam CopyParams(const QB_RealPlayParam& in) {
    // Fields the caller's record is too short for stay zero, so an older, shorter record yields
    // null callbacks and no window.
    QB_RealPlayParam out{};
    out.dwSize = sizeof out;
    if (Reaches(in, &QB_RealPlayParam::pUrl)) out.pUrl = in.pUrl;
    if (Reaches(in, &QB_RealPlayParam::pfnData)) out.pfnData = in.pfnData;
    if (Reaches(in, &QB_RealPlayParam::pDataUser)) out.pDataUser = in.pDataUser;
    if (Reaches(in, &QB_RealPlayParam::hWnd)) out.hWnd = in.hWnd;
    if (Reaches(in, &QB_RealPlayParam::pfnDisconnect)) out.pfnDisconnect = in.pfnDisconnect;
    if (Reaches(in, &QB_RealPlayParam::pDisconnectUser)) out.pDisconnectUser = in.pDisconnectUser;
    return out;
}

// Null when the record's declared size ends before the end of szPath; SaveRealData turns that into
// QB_ERROR_LOCAL_FILE_UNUSABLE.
const char* PathOf(const void* record) {
    const auto* r = static_cast<const QB_SaveRealDataParam*>(record);
    return SizeOf(record) >= offsetof(QB_SaveRealDataParam, szPath) + sizeof(r->szPath) ? r->szPath : nullptr;
}

}  // namespace

// Destroying the module stops every play that is still listed.
CRealPlayFunMdl::~CRealPlayFunMdl() { Stop(); }

CRenderPoolFunMdl* CRealPlayFunMdl::RenderPool() const {
    return static_cast<CRenderPoolFunMdl*>(m_context->Module(kSlotRenderPool));
}

// A linear search by stream pointer. A null handle never matches, and neither does an entry whose
// stream StopEntry has cleared.
CRealPlayFunMdl::Entry* CRealPlayFunMdl::Find(void* handle) {
    if (handle == nullptr) return nullptr;
    for (auto& e : m_entries)
        if (e->stream == handle) return e.get();
    return nullptr;
}

// Builds the live URL from the device's address, channel and subtype. The buffer is zeroed first
// and at most size - 1 characters are copied, so the text always ends in a NUL.
int32_t CRealPlayFunMdl::QueryRealPlayURL(CDevice* device, const void* input, void* url, int32_t) {
    if (device == nullptr || input == nullptr || url == nullptr) return QB_ERROR_INVALID_HANDLE;
    const auto* in = static_cast<const QB_RealPlayUrlParam*>(input);
    auto* out = static_cast<QB_PlayUrlRecord*>(url);
    const std::string text = LiveUrl(device->Address(), in->nChannel, in->nSubType);
    std::memset(out->szUrl, 0, sizeof out->szUrl);
    std::strncpy(out->szUrl, text.c_str(), sizeof out->szUrl - 1);
    return 0;
}

// On success the handle is the stream's address; every failure returns a refusal carrying its
// code.
void* CRealPlayFunMdl::RealPlay(CDevice* device, const void* params, void*) {
    if (device == nullptr) {
        SDK_LOG(kLogError, 0, "invalid handle");
        return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    }
    if (!HasRecord(params)) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    const QB_RealPlayParam p = CopyParams(*static_cast<const QB_RealPlayParam*>(params));
    if (p.pUrl == nullptr) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    // At most 255 characters of the caller's URL.
    const std::string url(p.pUrl->szUrl, strnlen(p.pUrl->szUrl, sizeof p.pUrl->szUrl - 1));

    StreamOpenParams open{};
    // The device's credentials go only to the device itself: a URL naming another host gets none.
    if (UrlNamesHost(url.c_str(), device->Address())) {
        CopyTextField(open.userName, device->UserName());
        CopyTextField(open.password, device->Password());
    }

    // A null render is allowed: frames then go only to the host's callback and the save file. The
    // pool's exhausted marker is the only value that refuses the call.
    CVideoRender* render = RenderPool()->AcquireRender(p.hWnd);
    if (render == CRenderPoolFunMdl::RenderPoolExhausted()) {
        SDK_LOG(kLogError, 0, "Render Open error");
        return RefuseModuleHandle(QB_ERROR_NO_RENDER);
    }
    // Used on each failure after the render is open: it closes the render and hands it back. It
    // does nothing when no render was taken.
    auto giveBack = [&] {
        if (render == nullptr) return;
        render->Close();
        RenderPool()->ReleaseRender(render);
    };
    // A render whose Open failed is handed back without Close.
    if (render != nullptr && render->Open(0, 0) < 0) {
        SDK_LOG(kLogError, 0, "Decode Open error");
        RenderPool()->ReleaseRender(render);
        return RefuseModuleHandle(QB_ERROR_OPEN_RENDER_FAILED);
    }
    auto entry = std::unique_ptr<Entry>(new (std::nothrow) Entry);
    if (!entry) {
        SDK_LOG(kLogError, 0, "System Error");
        giveBack();
        return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    }
    entry->render = render;
    open.dataCallback = &CRealPlayFunMdl::OnStreamData;
    open.dataUser = entry.get();
    // Kind 2 is a live stream, and Control refuses live streams.
    open.kind = 2;
    open.requestId = m_context->NextRequestId();
    open.disconnectCallback = reinterpret_cast<StreamDisconnectCallback>(p.pfnDisconnect);
    open.disconnectUser = p.pDisconnectUser;

    auto* stream = new (std::nothrow) COperateStream(device, open);
    if (stream == nullptr) {
        SDK_LOG(kLogError, 0, "open channel error");
        giveBack();
        return RefuseModuleHandle(QB_ERROR_SEND_FAILED);
    }
    QB_NetworkParam network{};
    network.dwSize = sizeof network;
    Network()->Get(&network);
    // The entry is known before the first frame can arrive.
    entry->dataCallback = p.pfnData;
    entry->user = p.pDataUser;
    entry->stream = stream;
    // A wait time of 0 or below falls back to 5000 ms; for example, nWaitTime 0 gives Start a 5000
    // ms wait.
    const int32_t started = stream->Start(url.c_str(), 1.0f, network.nWaitTime > 0 ? network.nWaitTime : 5000);
    // Any nonzero result refuses the play, and Start's own code is passed back to the caller.
    if (started < 0 || started != 0) {
        SDK_LOG(kLogError, 0, "start rtsp client error");
        stream->Stop();
        giveBack();
        return RefuseModuleHandle(started);
    }
    // The render's draw and decode callbacks receive the device and the play handle, so the host
    // can tell which play a picture belongs to.
    if (render != nullptr) {
        render->SetDrawCallback(reinterpret_cast<QB_DrawCallback>(m_context->Render().drawCallback), device, stream,
                                m_context->Render().drawUser);
        render->SetDecodeCallback(reinterpret_cast<QB_DecodeCallback>(m_context->Render().decodeCallback), device, stream,
                                  m_context->Render().decodeUser, m_context->Render().decodeReserved);
        render->SetDataCallback(entry.get());
    }
    // The entry joins the list only after every step has succeeded, so handle lookups never see a
    // half-built play.
    std::lock_guard lock(m_lock);
    m_entries.push_back(std::move(entry));
    return stream;
}

// The render receives every frame. The host callback and the file receive a frame only while the
// entry still names this stream.
int32_t CRealPlayFunMdl::OnStreamData(COperateStream* stream, const StreamFrameRecord* frame, int32_t,
                                      const int32_t*, void* user) {
    auto* entry = static_cast<Entry*>(user);
    // A null frame marks the end of the stream, and it returns -1 here.
    if (entry == nullptr || frame == nullptr) return -1;
    if (entry->render != nullptr) entry->render->InputData(frame->data, frame->length);
    if (entry->stream != stream) return 1;
    if (entry->dataCallback)
        entry->dataCallback(stream, frame->data, static_cast<int32_t>(frame->length), 0, entry->user);
    std::lock_guard lock(entry->lock);
    if (entry->saveFile != nullptr) {
        std::fwrite(frame->data, 1, frame->length, entry->saveFile);
        // Flushes on every 20th frame written: the 20th, the 40th and so on.
        if (++entry->writes % 20 == 0) std::fflush(entry->saveFile);
    }
    return 1;
}

// The stream is stopped first, so no callback can touch the render or the file while they are
// released. If the render fails to close it stays attached, but the file is closed anyway.
int32_t CRealPlayFunMdl::StopEntry(Entry& entry) {
    int32_t result = 0;
    if (entry.stream != nullptr) entry.stream->Stop();  // no frame is delivered after this
    entry.stream = nullptr;
    if (entry.render != nullptr) {
        if (entry.render->Close() != 0) {
            result = QB_ERROR_CLOSE_RENDER_FAILED;
        } else {
            entry.render->SetDrawCallback(nullptr, nullptr, nullptr, nullptr);
            entry.render->SetDecodeCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
            RenderPool()->ReleaseRender(entry.render);
            entry.render = nullptr;
        }
    }
    std::lock_guard lock(entry.lock);
    if (entry.saveFile != nullptr) std::fclose(entry.saveFile);
    entry.saveFile = nullptr;
    return result;
}

// When StopEntry fails, the entry stays listed but has no stream. The handle then no longer finds
// it, and only Stop removes it.
int32_t CRealPlayFunMdl::StopRealPlay(void* handle) {
    std::lock_guard lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if ((*it)->stream != handle || handle == nullptr) continue;
        const int32_t result = StopEntry(**it);
        if (result == 0) m_entries.erase(it);
        return result;
    }
    SDK_LOG(kLogError, 0, "stop real play error: invalid handle");
    return QB_ERROR_INVALID_HANDLE;
}

// The path is checked before any lock is taken. An entry holds only one save file at a time, and
// "wb" empties an existing file.
int32_t CRealPlayFunMdl::SaveRealData(void* handle, const void* record) {
    if (record == nullptr) return QB_ERROR_INVALID_HANDLE;
    const char* path = PathOf(record);
    if (path == nullptr) return QB_ERROR_LOCAL_FILE_UNUSABLE;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    std::lock_guard entryLock(e->lock);
    if (e->saveFile != nullptr) return QB_ERROR_ALREADY_SAVING;
    // The file is opened under the entry's lock, so OnStreamData starts writing with the next
    // frame.
    e->saveFile = std::fopen(path, "wb");
    if (e->saveFile == nullptr) return QB_ERROR_LOCAL_FILE_OPEN;
    e->writes = 0;
    return 0;
}

int32_t CRealPlayFunMdl::StopSaveRealData(void* handle) {
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    std::lock_guard entryLock(e->lock);
    if (e->saveFile == nullptr) return QB_ERROR_NOT_SAVING;
    std::fclose(e->saveFile);
    e->saveFile = nullptr;
    e->writes = 0;
    return 0;
}

// A record shorter than QB_FluencyParam means level 0. A longer one must hold a level from 0 to 6.
int32_t CRealPlayFunMdl::AdjustFluency(void* handle, const void* record) {
    if (record == nullptr) return -1;
    int32_t level = 0;
    if (SizeOf(record) >= sizeof(QB_FluencyParam)) {
        level = static_cast<const QB_FluencyParam*>(record)->nLevel;
        if (level < 0 || level > 6) return -1;
    }
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    if (e->render == nullptr) return QB_ERROR_CREATE_FAILED;
    // The render reports success with a nonzero value, which becomes 0 here.
    return e->render->AdjustFluency(level) == 0 ? -1 : 0;
}

int32_t CRealPlayFunMdl::CapturePicture(void* handle, const void* record) {
    if (record == nullptr) return QB_ERROR_INVALID_HANDLE;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    return RenderCapturePicture(e->render, record);
}

// Here too the render's 0 means failure.
int32_t CRealPlayFunMdl::OpenSound(void* handle) {
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    if (e->render == nullptr) return QB_ERROR_CREATE_FAILED;
    if (e->render->OpenSound() == 0) return QB_ERROR_OPEN_SOUND_FAILED;
    e->sound = 1;
    return 0;
}

// Takes no handle: it turns off sound on the first entry whose render's CloseSound returns
// nonzero, then stops. Otherwise the last failure seen wins. For example, an entry without a
// render followed by one whose close fails gives QB_ERROR_CLOSE_SOUND_FAILED.
int32_t CRealPlayFunMdl::CloseSound() {
    std::lock_guard lock(m_lock);
    if (m_entries.empty()) return QB_ERROR_NO_SOUND_ON;
    int32_t result = QB_ERROR_NO_SOUND_ON;
    for (auto& e : m_entries) {
        if (e->render == nullptr) {
            result = QB_ERROR_CREATE_FAILED;
            continue;
        }
        if (!e->sound) continue;
        if (e->render->CloseSound() != 0) {
            e->sound = 0;
            return 0;
        }
        result = QB_ERROR_CLOSE_SOUND_FAILED;
    }
    return result;
}

int32_t CRealPlayFunMdl::SetVolume(void* handle, int32_t percent) {
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    return RenderSetVolume(e->render, percent);
}

int32_t CRealPlayFunMdl::ClientSetVideoEffect(void* handle, const void* record) {
    if (record == nullptr) return QB_ERROR_INVALID_HANDLE;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    return RenderSetVideoEffect(e->render, record);
}

int32_t CRealPlayFunMdl::ClientGetVideoEffect(void* handle, void* record) {
    if (record == nullptr || SizeOf(record) < sizeof(QB_VideoEffect)) return QB_ERROR_INVALID_HANDLE;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    return RenderGetVideoEffect(e->render, record);
}

// Stopping and restarting the byte count returns what was counted and starts a fresh count. Each
// call therefore gives the bytes received since the previous call.
int32_t CRealPlayFunMdl::GetStatiscFlux(CDevice* device, void* handle) {
    if (device == nullptr) {
        SetSdkLastError(QB_ERROR_INVALID_HANDLE);
        return -1;
    }
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return -1;
    const uint32_t count = e->stream->StopCountBytes();
    e->stream->StartCountBytes();
    return static_cast<int32_t>(count);
}

// Every entry is stopped and dropped, whatever StopEntry returns.
int32_t CRealPlayFunMdl::Stop() {
    std::lock_guard lock(m_lock);
    for (auto& e : m_entries) StopEntry(*e);
    m_entries.clear();
    return 0;
}

// Matches entries by their stream's device. Entries already left without a stream are skipped.
int32_t CRealPlayFunMdl::OnDeviceGone(CDevice* device) {
    std::lock_guard lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((*it)->stream != nullptr && (*it)->stream->Device() == device) {
            StopEntry(**it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    return 0;
}
