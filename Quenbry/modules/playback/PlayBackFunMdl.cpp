/*
 * Implements playback of recorded video for one device at a time. PlayBack opens a stream to a URL
 * and may show it through a render from the render pool. PlayBackByTime asks the record-find
 * module for every recording in a time span and plays that list. Each started playback is an Entry
 * in m_entries, kept under m_lock, and the stream's address is the handle that the control calls
 * look up through Find. OnStreamData receives the Entry as its user pointer and passes frames to
 * the render and to the host's callbacks. StopEntry releases the render and stops the stream, and
 * StopPlayBack, Stop, OnDeviceGone and the destructor all end playbacks through it.
 */
#include "modules/playback/PlayBackFunMdl.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "ParamConvert.h"
#include "SdkLog.h"
#include "VersionedCopy.h"
#include "core/ModuleContext.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "modules/realplay/LiveUrl.h"
#include "modules/recordfind/RecordFindFunMdl.h"
#include "modules/renderpool/RenderPoolFunMdl.h"
#include "modules/renderpool/VideoRender.h"
#include "records/RecordCodecs.h"

// The speed is 2 raised to the step, computed by ldexp. For example, step 2 gives 4.0 forward,
// step 0 gives 1.0 forward, and step -1 gives 0.5 with the backward flag set to 1.
PlaySpeed SpeedFromStep(int32_t step) {
    return {static_cast<float>(std::ldexp(1.0, step)), step < 0 ? 1u : 0u};
}

// LocalTimeToSeconds turns the local calendar record into seconds, and gmtime_r splits those
// seconds into UTC fields. tm_year counts from 1900 and tm_mon from 0, so both are shifted back to
// calendar numbering, and the last field is 0.
SdkTimeRecord SdkTimeToUtcTime(const SdkTimeRecord& local) {
    const std::time_t seconds = static_cast<std::time_t>(LocalTimeToSeconds(local));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return {sizeof(SdkTimeRecord), utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min,
            utc.tm_sec, 0};
}

// Stops any playback still running, so its stream is stopped and its render returned to the pool.
CPlayBackFunMdl::~CPlayBackFunMdl() { Stop(); }

CRenderPoolFunMdl* CPlayBackFunMdl::RenderPool() const {
    return static_cast<CRenderPoolFunMdl*>(m_context->Module(kSlotRenderPool));
}

// A null handle never matches. Otherwise the entries are searched in order for the one whose
// stream pointer equals the handle.
CPlayBackFunMdl::Entry* CPlayBackFunMdl::Find(void* handle) {
    if (handle == nullptr) return nullptr;
    for (auto& e : m_entries)
        if (e->stream == handle) return e.get();
    return nullptr;
}

// The device must be listed in the registry. The URL is the device address followed by the record
// file's name; without a record file, the name from EmptyRecordFileInfo is used. snprintf cuts the
// URL at the size of the field.
int32_t CPlayBackFunMdl::QueryPlayBackURL(CDevice* device, const void* input, void* output) {
    if (input == nullptr || output == nullptr) return QB_ERROR_INVALID_PARAM;
    if (device == nullptr || !Registry()->IsListed(device)) return QB_ERROR_INVALID_HANDLE;
    PlayBackUrlQuery query{sizeof query, nullptr};
    ParamConvertPlayBackUrlQuery(static_cast<const PlayBackUrlQuery*>(input), &query);
    RecordFileInfo file = EmptyRecordFileInfo();
    if (query.recordFile != nullptr) ParamConvertRecordFileInfo(query.recordFile, &file);
    PlayBackUrl url{sizeof url, {}};
    std::snprintf(url.url, sizeof url.url, "rtsp://%s/%s", device->Address().c_str(), file.fileName.name);
    ParamConvertPlayBackUrl(&url, static_cast<PlayBackUrl*>(output));
    return 0;
}

// Every failure returns through RefuseModuleHandle with its error code. After the render has been
// taken, each failure first hands the render back through giveBack.
void* CPlayBackFunMdl::PlayBack(CDevice* device, const void* input, void*) {
    if (device == nullptr) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    if (!HasRecord(input)) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    PlayBackParam p{};
    p.dwSize = sizeof p;
    ParamConvertPlayBackParam(static_cast<const PlayBackParam*>(input), &p);
    if (p.url == nullptr) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    // The length is bounded by the field size minus one, so a URL field without a terminator still
    // yields at most that many characters.
    const std::string url(p.url->url, strnlen(p.url->url, sizeof p.url->url - 1));

    // AcquireRender has three kinds of outcome. The exhausted sentinel is refused. A null result
    // means the playback runs without display. Any other render must open before the playback can
    // go on.
    CVideoRender* render = RenderPool()->AcquireRender(p.window);
    if (render == CRenderPoolFunMdl::RenderPoolExhausted()) return RefuseModuleHandle(QB_ERROR_NO_RENDER);
    if (render != nullptr && render->Open(0, 0) < 0) {
        RenderPool()->ReleaseRender(render);
        return RefuseModuleHandle(QB_ERROR_OPEN_RENDER_FAILED);
    }
    // Undoes the render acquisition on later failures. When no render was taken, it does nothing.
    auto giveBack = [&] {
        if (render == nullptr) return;
        render->Close();
        RenderPool()->ReleaseRender(render);
    };
    auto entry = std::unique_ptr<Entry>(new (std::nothrow) Entry);
    if (!entry) {
        giveBack();
        return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    }
    entry->render = render;
    entry->dataCallback = reinterpret_cast<QB_PlayBackDataCallback>(p.dataCallback);
    entry->dataUser = p.dataUser;
    entry->stateCallback = reinterpret_cast<QB_PlayBackStateCallback>(p.stateCallback);
    entry->stateUser = p.stateUser;

    StreamOpenParams open{};
    // The device's credentials go only to the device itself.
    if (UrlNamesHost(url.c_str(), device->Address())) {
        CopyTextField(open.userName, device->UserName());
        CopyTextField(open.password, device->Password());
    }
    open.dataCallback = &CPlayBackFunMdl::OnStreamData;
    // OnStreamData casts this pointer back to the Entry. Moving the unique_ptr into m_entries does
    // not move the Entry itself, so the pointer stays valid while the entry is listed.
    open.dataUser = entry.get();
    open.kind = 0;
    open.requestId = m_context->NextRequestId();
    open.disconnectCallback = reinterpret_cast<StreamDisconnectCallback>(p.disconnectCallback);
    open.disconnectUser = p.disconnectUser;
    auto* stream = new (std::nothrow) COperateStream(device, open);
    if (stream == nullptr) {
        giveBack();
        return RefuseModuleHandle(QB_ERROR_SEND_FAILED);
    }
    entry->stream = stream;
    // The silence limit is read once, when the playback starts. A later SetRecordingSilenceMs
    // applies only to playbacks started after it.
    stream->EndAtRecordingEnd(m_recordingSilenceMs.load());
    QB_NetworkParam network{};
    network.dwSize = sizeof network;
    Network()->Get(&network);
    // The start wait comes from the network settings. For example, an nWaitTime of 0 or less
    // becomes 5000.
    const int32_t started = stream->Start(url.c_str(), 1.0f, network.nWaitTime > 0 ? network.nWaitTime : 5000);
    if (started != 0) {
        stream->Stop();
        giveBack();
        return RefuseModuleHandle(started);
    }
    // The draw and decode callbacks are registered only after a successful start, with the device
    // and stream as the identifiers passed to the host.
    if (render != nullptr) {
        render->SetDrawCallback(reinterpret_cast<QB_DrawCallback>(m_context->Render().drawCallback), device, stream,
                                m_context->Render().drawUser);
        render->SetDecodeCallback(reinterpret_cast<QB_DecodeCallback>(m_context->Render().decodeCallback), device, stream,
                                  m_context->Render().decodeUser, m_context->Render().decodeReserved);
    }
    // The lock is taken only to add the entry, so control calls can find the entry only once it is
    // fully set up.
    std::lock_guard lock(m_lock);
    m_entries.push_back(std::move(entry));
    return stream;
}

// Plays every recording of the channel found for the span, with no render. A negative count from
// FindAll is returned as the error, and zero recordings give QB_ERROR_NOTHING_FOUND.
void* CPlayBackFunMdl::PlayBackByTime(CDevice* device, const void* input, void*) {
    if (device == nullptr) return RefuseModuleHandle(QB_ERROR_INVALID_HANDLE);
    if (!HasRecord(input)) return RefuseModuleHandle(QB_ERROR_INVALID_PARAM);
    PlayBackByTimeParam p{};
    p.dwSize = sizeof p;
    p.startTime.dwSize = sizeof(SdkTimeRecord);
    p.endTime.dwSize = sizeof(SdkTimeRecord);
    ParamConvertPlayBackByTimeParam(static_cast<const PlayBackByTimeParam*>(input), &p);
    const RecordFindCondition condition{sizeof(RecordFindCondition), p.channel, p.startTime, p.endTime, p.eventType};
    CRecordFindFunMdl::RecordList found;
    const int32_t count =
        static_cast<CRecordFindFunMdl*>(m_context->Module(kSlotRecordFind))->FindAll(device, &condition, found);
    if (count < 0) return RefuseModuleHandle(count);
    if (count == 0) return RefuseModuleHandle(QB_ERROR_NOTHING_FOUND);

    auto entry = std::unique_ptr<Entry>(new (std::nothrow) Entry);
    if (!entry) return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    entry->byTime = 1;
    entry->dataCallback = reinterpret_cast<QB_PlayBackDataCallback>(p.dataCallback);
    entry->dataUser = p.dataUser;
    entry->positionCallback = reinterpret_cast<QB_PlayBackPosCallback>(p.positionCallback);
    entry->positionUser = p.positionUser;
    entry->spanStart = p.startTime;
    entry->spanEnd = p.endTime;
    entry->files.reserve(found.size());
    // The recordings are copied into the Entry, because the stream is handed entry->files.data()
    // and the addresses of spanStart and spanEnd, all of which live as long as the entry.
    for (const auto& f : found) entry->files.push_back(*f);

    StreamOpenParams open{};
    open.dataCallback = &CPlayBackFunMdl::OnStreamData;
    open.dataUser = entry.get();
    open.kind = 0;
    auto* stream = new (std::nothrow) COperateStream(device, open);
    if (stream == nullptr) return RefuseModuleHandle(QB_ERROR_CREATE_FAILED);
    entry->stream = stream;
    const int32_t started = stream->StartFileList(entry->files.data(), static_cast<int32_t>(entry->files.size()),
                                                  &entry->spanStart, &entry->spanEnd);
    if (started != 0) {
        stream->Stop();
        return RefuseModuleHandle(started);
    }
    std::lock_guard lock(m_lock);
    m_entries.push_back(std::move(entry));
    return stream;
}

// Ignores a call unless the kind is 0 and the entry still belongs to this stream. The end is a
// null frame with length -1, which sets state to 2; any other call sets it to 1. Position example:
// for a span from 10:00:00 to 10:30:00 and a frame at 10:05:00, the span is 1800 and played is
// 300.
int32_t CPlayBackFunMdl::OnStreamData(COperateStream* stream, const StreamFrameRecord* frame, int32_t length,
                                      const int32_t* kind, void* user) {
    auto* entry = static_cast<Entry*>(user);
    if (stream == nullptr || kind == nullptr || *kind != 0 || entry == nullptr || entry->stream != stream) return 0;
    const bool end = frame == nullptr && length == -1;
    entry->state = end ? 2 : 1;
    if (frame != nullptr) std::memcpy(&entry->lastFrame, frame->time, sizeof entry->lastFrame);
    // Only real frames reach the render, never the end marker.
    if (!end && frame != nullptr && entry->render != nullptr) entry->render->InputData(frame->data, frame->length);
    if (frame != nullptr && entry->dataCallback)
        entry->dataCallback(stream, frame->data, static_cast<int32_t>(frame->length), 0, entry->dataUser);
    if (entry->stateCallback) {
        QB_PlayBackState state{};
        state.dwSize = sizeof state;
        state.nState = static_cast<uint32_t>(entry->state);
        // At the end, stuTime stays zero instead of carrying the last frame's time.
        if (!end) std::memcpy(&state.stuTime, &entry->lastFrame, sizeof state.stuTime);
        entry->stateCallback(stream, &state, entry->stateUser);
    }
    if (entry->positionCallback && (frame != nullptr || end)) {
        const int64_t span = LocalTimeToSeconds(entry->spanEnd) - LocalTimeToSeconds(entry->spanStart);
        // The end of a playback by time is told here too, as a position of -1: nothing else
        // would tell the host that the span is over.
        const int64_t played = end ? -1 : LocalTimeToSeconds(entry->lastFrame) - LocalTimeToSeconds(entry->spanStart);
        entry->positionCallback(stream, span, played, -1, 0, 0, entry->positionUser);
    }
    return 0;
}

// The render is released only when Close returns 0. Its callbacks are cleared first, so a render
// reused from the pool cannot call this playback's host callbacks. The stream pointer is cleared
// in every case.
void CPlayBackFunMdl::StopEntry(Entry& entry) {
    if (entry.render != nullptr && entry.render->Close() == 0) {
        entry.render->SetDrawCallback(nullptr, nullptr, nullptr, nullptr);
        entry.render->SetDecodeCallback(nullptr, nullptr, nullptr, nullptr, nullptr);
        RenderPool()->ReleaseRender(entry.render);
        entry.render = nullptr;
    }
    if (entry.stream != nullptr) entry.stream->Stop();
    entry.stream = nullptr;
}

// Returns right after erasing, since the iterator is no longer valid. A null or unknown handle
// gives QB_ERROR_INVALID_HANDLE.
int32_t CPlayBackFunMdl::StopPlayBack(void* handle) {
    std::lock_guard lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if ((*it)->stream != handle || handle == nullptr) continue;
        StopEntry(**it);
        m_entries.erase(it);
        return 0;
    }
    return QB_ERROR_INVALID_HANDLE;
}

int32_t CPlayBackFunMdl::PausePlayBack(void* handle, int32_t pause) {
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    StreamControlParams control{};
    // The stored speed step is sent along with the pause flag, so pausing and resuming keep the
    // current speed and direction.
    const PlaySpeed speed = SpeedFromStep(e->speedStep);
    control.pause = pause ? 1 : 0;
    control.backward = speed.backward;
    control.speed = speed.speed;
    return e->stream->Control(kStreamPause, &control) == 0 ? 0 : QB_ERROR_PAUSE_REFUSED;
}

int32_t CPlayBackFunMdl::SeekPlayBack(void* handle, const void* input) {
    if (!HasRecord(input)) return QB_ERROR_INVALID_PARAM;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    PlayBackTimeRecord time{sizeof time, {sizeof(SdkTimeRecord), 0, 0, 0, 0, 0, 0, 0}};
    ParamConvertSeekPlayBackTime(static_cast<const PlayBackTimeRecord*>(input), &time);
    StreamControlParams control{};
    const PlaySpeed speed = SpeedFromStep(e->speedStep);
    control.backward = speed.backward;
    control.speed = speed.speed;
    // The host names local calendar time; the stream's range is the server's UTC clock.
    const SdkTimeRecord utc = SdkTimeToUtcTime(time.time);
    std::memcpy(control.time, &utc, sizeof control.time);
    if (e->stream->Control(kStreamSeek, &control) < 0) return QB_ERROR_TIMEOUT;
    // Runs only after a seek the stream accepted, so frames buffered before the seek are
    // discarded.
    if (e->render != nullptr) e->render->ResetBuffers();
    return 0;
}

int32_t CPlayBackFunMdl::SetPlayBackSpeed(void* handle, int32_t step) {
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    // The step is stored before the stream answers, and later pauses and seeks send it again.
    e->speedStep = step;
    StreamControlParams control{};
    const PlaySpeed speed = SpeedFromStep(step);
    control.backward = speed.backward;
    control.speed = speed.speed;
    // The stream's answer counts: a refused speed is no success.
    return e->stream->Control(kStreamSpeed, &control) == 0 ? 0 : QB_ERROR_NO_STREAM_SESSION;
}

int32_t CPlayBackFunMdl::StepPlayBack(void* handle, int32_t step) {
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    // Without a render there is nothing to step, so -1 is returned.
    if (e->render == nullptr) return -1;
    // The render's answer counts: a refused step is no success.
    return e->render->Step(step) != 0 ? 0 : QB_ERROR_CREATE_FAILED;
}

int32_t CPlayBackFunMdl::GetPlayBackOSDTime(void* handle, void* output) {
    if (output == nullptr) return QB_ERROR_INVALID_PARAM;
    std::lock_guard lock(m_lock);
    Entry* e = Find(handle);
    if (e == nullptr) return QB_ERROR_INVALID_HANDLE;
    if (e->render == nullptr) return -1;
    PlayBackTimeRecord time{sizeof time, {sizeof(SdkTimeRecord), 0, 0, 0, 0, 0, 0, 0}};
    // The render fills the calendar fields directly; a return of 0 means no frame time is
    // available.
    if (e->render->GetOsdTime(&time.time.year, &time.time.month, &time.time.day, &time.time.hour, &time.time.minute,
                              &time.time.second) == 0)
        return QB_ERROR_NO_FRAME_TIME;
    ParamConvertPlayBackOsdTime(&time, static_cast<PlayBackTimeRecord*>(output));
    return 0;
}

// Stops every entry under the lock, then destroys them all by clearing the list.
int32_t CPlayBackFunMdl::Stop() {
    std::lock_guard lock(m_lock);
    for (auto& e : m_entries) StopEntry(*e);
    m_entries.clear();
    return 0;
}

// Stops only the entries whose stream belongs to the device. erase returns the next iterator, so
// no entry is skipped.
int32_t CPlayBackFunMdl::OnDeviceGone(CDevice* device) {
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
