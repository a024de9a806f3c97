/*
 * Runs one RTSP stream of a device and passes its packets to the host's data callback. Start
 * creates the session, waits for OnMessage to signal setup, then attaches a frame buffer and
 * plays. A teardown message calls the disconnect and data callbacks and then closes the session. A
 * second path plays recorded files through a file-list helper; its frames reach the same OnPacket,
 * and its end state reports the disconnect. m_sessionLock guards the session and its
 * started/torn-down flags, m_eventLock with m_event carries the setup and pause signals, and
 * m_lock guards the callbacks, which Stop clears before anything is closed.
 */
#include "modules/realplay/OperateStream.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <new>
#include <vector>

#include "ReadWriteLock.h"
#include "SdkLog.h"
#include "device/Device.h"
#include "modules/realplay/OperateStreamBuffer.h"
#include "quenbry/quenbry.h"

using Tornil::Flumetsvr::CRtspClientSession;
namespace msg = Tornil::Flumetsvr;

COperateStream::COperateStream(CDevice* device, const StreamOpenParams& params)
    : CDeviceOperation(device), m_params(params), m_handlerId(GetID()) {}

COperateStream::~COperateStream() { CloseSession(); }

int32_t COperateStream::Start(const char* url, float speed, int32_t waitMs) {
    if (url == nullptr) return QB_ERROR_INVALID_PARAM;
    CRtspClientSession* session = CRtspClientSession::Create();
    if (session == nullptr) {
        SDK_LOG(kLogError, 0, "CRtspClientSession::Create() error");
        return -1;
    }
    session->SetAuthInfo(m_params.userName, m_params.password);
    // Kept alive: a server that expires idle sessions would otherwise end the view unseen.
    session->SetKeepAlive(1);
    session->SetTimeouts(static_cast<uint32_t>(waitMs), static_cast<uint32_t>(waitMs));
    session->SetEndOfRecording(m_recordingSilenceMs);
    {
        // The session is published and the torn-down flag cleared before Start is called. A
        // teardown that arrives during setup can then find the session and mark it.
        std::lock_guard lock(m_sessionLock);
        m_session = session;
        m_tornDown = 0;
    }
    if (session->Start(url, m_handlerId, 0) < 0) {
        SDK_LOG(kLogError, 0, "CRtspClientSession::Start() error");
        std::lock_guard lock(m_sessionLock);
        m_session->Dispose();
        m_session = nullptr;
        // m_started stays 0 on this path, so nothing else touches the session disposed here.
        m_tornDown = 1;
        return -1;
    }

    bool signalled = false;
    {
        std::unique_lock lock(m_eventLock);
        // The predicate covers a signal sent before the wait began. Clearing the flag afterwards
        // makes the next wait need a fresh signal. A teardown also sets the flag, so m_tornDown is
        // what tells the two apart.
        signalled = m_event.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return m_setupReady; });
        m_setupReady = false;
    }
    std::lock_guard lock(m_sessionLock);
    int32_t result = 0;
    // On a timeout the session stays in place and m_started is still set below, so Stop disposes
    // of it later.
    if (!signalled) {
        SDK_LOG(kLogError, 0, "time out");
        result = QB_ERROR_TIMEOUT;
    } else if (m_tornDown) {
        // Torn down before it was set up.
        if (m_session != nullptr) {
            SDK_LOG(kLogError, 0, "real play tear down: time out");
            m_session->Dispose();
            m_session = nullptr;
        }
        // Returns before m_started is set, which is why the session is disposed here rather than
        // by CloseSession.
        return QB_ERROR_TIMEOUT;
    } else {
        const char* sdp = m_session->GetSdpInfo();
        // The buffer is allocated without throwing; a null allocation is treated the same as an
        // SDP that Init refuses.
        auto buffer = std::unique_ptr<COperateStreamBuffer>(new (std::nothrow) COperateStreamBuffer(this));
        if (sdp == nullptr || buffer == nullptr || buffer->Init(sdp) != 0) {
            // No frame could ever arrive: say so rather than report a silent success.
            SDK_LOG(kLogError, 0, "the stream offers no H.264 video");
            result = -1;
        } else {
            SDK_LOG(kLogInfo, 0, "add level 2 buffer");
            // The buffer is owned here and registered with the session's media buffer.
            // CloseSession unregisters it before releasing it.
            m_buffer = std::move(buffer);
            m_session->GetMediaBuffer()->AddLevel2Buffer(m_buffer.get());
            m_session->Play(0.0f, 0.0f, speed, false);
        }
    }
    m_started = 1;  // so that Stop closes the session, the failed cases included
    return result;
}

int32_t COperateStream::OnMessage(int32_t, uint32_t message, uintptr_t) {
    switch (message) {
        case msg::MSG_RTSP_SETUP_READY: {
            SDK_LOG(kLogInfo, 0, "MSG_RTSP_SETUP_READY");
            std::lock_guard lock(m_eventLock);
            m_setupReady = true;
            m_event.notify_all();
            break;
        }
        case msg::MSG_RTSP_PLAY_READY:
            SDK_LOG(kLogInfo, 0, "MSG_RTSP_PLAY_READY");
            break;
        case msg::MSG_RTSP_PAUSE_READY: {
            SDK_LOG(kLogInfo, 0, "MSG_RTSP_PAUSE_READY ");
            std::lock_guard lock(m_eventLock);
            m_pauseReady = true;
            m_event.notify_all();
            break;
        }
        case msg::MSG_RTSP_TEARDOWN: {
            SDK_LOG(kLogInfo, 0, "MSG_RTSP_TEARDOWN");
            bool started = false;
            {
                std::lock_guard lock(m_sessionLock);
                // A teardown before Start has finished marks the session and wakes Start's wait
                // through the setup flag; Start then disposes of the session. Both locks are taken
                // in the same order as in Control.
                if (!m_started && !m_tornDown) {
                    SDK_LOG(kLogError, 0, "tear down");
                    m_tornDown = 1;
                    std::lock_guard events(m_eventLock);
                    m_setupReady = true;
                    m_event.notify_all();
                    break;
                }
                started = m_started != 0;
            }
            if (started) {
                // Every kind is told, live views too: a view that ended must not look alive.
                CReadWriteLockGuard guard(&m_lock, true, true, false);
                if (m_params.disconnectCallback) m_params.disconnectCallback(this, 0, 0, m_params.disconnectUser);
                // A null record with length -1 is how the data callback learns that the stream has
                // ended.
                if (m_params.dataCallback) m_params.dataCallback(this, nullptr, -1, &m_params.kind, m_params.dataUser);
            }
            CloseSession();
            break;
        }
        default:
            break;
    }
    return 0;
}

// m_started makes this run once: a second call, or a call after a failed Start that never set it,
// returns at once.
void COperateStream::CloseSession() {
    std::lock_guard lock(m_sessionLock);
    if (!m_started) return;
    m_started = 0;
    if (m_session == nullptr) return;
    if (m_buffer) m_session->GetMediaBuffer()->DelLevel2Buffer(m_buffer.get());
    m_buffer.reset();
    m_session->Dispose();
    m_session = nullptr;
}

int32_t COperateStream::OnPacket(const StreamFrameRecord* record, int32_t length) {
    if (record == nullptr) return -1;
    // Bytes are counted even when no callback is set. The result is the callback's own, or -1 when
    // there is none or the length is not positive.
    CountBytes(record->length);
    CReadWriteLockGuard guard(&m_lock, true, true, false);
    if (m_params.dataCallback && length > 0)
        return m_params.dataCallback(this, record, length, &m_params.kind, m_params.dataUser);
    return -1;
}

int32_t COperateStream::Control(int32_t type, void* params) {
    if ((m_params.kind != 0 && m_params.kind != 1) || params == nullptr) return -1;
    const auto& control = *static_cast<const StreamControlParams*>(params);
    // A backward speed travels as a negative scale.
    const float speed = control.backward ? -control.speed : control.speed;
    std::lock_guard lock(m_sessionLock);
    if (!m_started || m_session == nullptr) return -1;
    switch (type) {
        case kStreamSeek: {
            m_session->Pause();
            bool paused = false;
            {
                std::unique_lock events(m_eventLock);
                // The seek waits up to 2 s for OnMessage's pause signal while m_sessionLock is
                // held. Time fields 1 to 7 then give the start; field 0 is not read.
                paused = m_event.wait_for(events, std::chrono::milliseconds(2000), [&] { return m_pauseReady; });
                m_pauseReady = false;
            }
            if (!paused) return -1;
            const Tornil::Flumetsvr::UtcTime from{static_cast<int32_t>(control.time[1]), static_cast<int32_t>(control.time[2]),
                                                  static_cast<int32_t>(control.time[3]), static_cast<int32_t>(control.time[4]),
                                                  static_cast<int32_t>(control.time[5]), static_cast<int32_t>(control.time[6]),
                                                  static_cast<int32_t>(control.time[7])};
            m_session->Play(&from, nullptr, speed, false);
            return 0;
        }
        case kStreamSpeed:
            m_session->Play(nullptr, nullptr, speed, false);
            return 0;
        case kStreamPause:
            // A nonzero pause pauses; zero resumes at the computed speed.
            if (control.pause) m_session->Pause();
            else m_session->Play(nullptr, nullptr, speed, false);
            return 0;
        default:
            return -1;
    }
}

int32_t COperateStream::Stop() {
    {
        CReadWriteLockGuard guard(&m_lock, true, true, false);
        // The callbacks are cleared first under m_lock. A teardown or frame that arrives while
        // closing then finds none to call.
        m_params.dataCallback = nullptr;
        m_params.disconnectCallback = nullptr;
    }
    CloseSession();
    StopFileList();
    Close();
    return 1;
}

namespace {

Tornil::Flumet::FileListTime FileListTimeOf(const SdkTimeRecord& t) {
    // The fourth and last fields of FileListTime are always 0 here.
    return {t.year, t.month, t.day, 0, t.hour, t.minute, t.second, 0};
}

}  // namespace

int32_t COperateStream::StartFileList(const RecordFileInfo* files, int32_t count, const SdkTimeRecord* start,
                                      const SdkTimeRecord* end) {
    using namespace Tornil::Flumet;
    if (files == nullptr || count < 1 || start == nullptr || end == nullptr) return QB_ERROR_INVALID_PARAM;
    // count is at least 1 by now, so the vector and the array passed to Create are never empty.
    std::vector<FileListItem> items(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        items[i] = {files[i].fileName.name, FileListTimeOf(files[i].startTime), FileListTimeOf(files[i].endTime), {}};
    FileListServer server;
    // Without a device the default FileListServer is used.
    if (CDevice* device = Device(); device != nullptr) {
        server = {device->Address(), device->Port(), device->UserName(), device->Password()};
    }
    auto helper = IFileListStreamHelper::Create(items.data(), count, server);
    if (!helper) return QB_ERROR_NO_STREAM_SESSION;
    {
        std::lock_guard lock(m_fileListLock);
        // The helper is stored before its callbacks are attached, so OnFileListState can always
        // find it.
        m_fileList = helper;
    }
    helper->attachFrameProc([this](const CMediaFrame& frame) { OnFileListFrame(frame); });
    helper->attachStateProc([this](int32_t event) { OnFileListState(event); });
    helper->setRange(FileListTimeOf(*start), FileListTimeOf(*end), 1);
    return helper->start() ? 0 : -1;
}

void COperateStream::OnFileListFrame(const Tornil::Flumet::CMediaFrame& frame) {
    // The frame's wall-clock time as the host reads times: local calendar time.
    StreamFrameRecord record{frame.getBuffer(), static_cast<uint32_t>(frame.size()), frame.getType(), {}};
    const std::time_t seconds = static_cast<std::time_t>(frame.getUtc());
    std::tm local{};
    // If localtime_r fails, the record's time stays zeroed. Months are one-based in the record, so
    // a tm_mon of 0 is stored as 1.
    if (localtime_r(&seconds, &local) != nullptr) {
        const uint32_t fields[8] = {32,
                                    static_cast<uint32_t>(local.tm_year + 1900),
                                    static_cast<uint32_t>(local.tm_mon + 1),
                                    static_cast<uint32_t>(local.tm_mday),
                                    static_cast<uint32_t>(local.tm_hour),
                                    static_cast<uint32_t>(local.tm_min),
                                    static_cast<uint32_t>(local.tm_sec),
                                    0};
        std::copy(std::begin(fields), std::end(fields), record.time);
    }
    // The length is the record's own size and so always positive; the frame's byte count goes
    // through record->length.
    OnPacket(&record, static_cast<int32_t>(sizeof record));
}

void COperateStream::OnFileListState(int32_t event) {
    if (event != 0) return;
    std::shared_ptr<Tornil::Flumet::IFileListStreamHelper> helper;
    {
        std::lock_guard lock(m_fileListLock);
        helper = m_fileList;
    }
    int32_t status = 1;
    // Only event 0 is looked at, and only a status of -1 or 0 ends the playback. A failed
    // getStatus returns early.
    if (!helper || !helper->getStatus(status) || (status != -1 && status != 0)) return;
    {
        CReadWriteLockGuard guard(&m_lock, true, true, false);
        if (m_params.disconnectCallback) m_params.disconnectCallback(this, 0, 0, m_params.disconnectUser);
        if (m_params.dataCallback) m_params.dataCallback(this, nullptr, -1, &m_params.kind, m_params.dataUser);
    }
    StopFileList();
}

void COperateStream::StopFileList() {
    // The component itself is kept until the stream goes: only its playing and its calls end.
    std::shared_ptr<Tornil::Flumet::IFileListStreamHelper> helper;
    {
        std::lock_guard lock(m_fileListLock);
        helper = m_fileList;
    }
    // The helper is copied under m_fileListLock and called outside it. OnFileListState takes that
    // lock and then calls this method.
    if (!helper) return;
    helper->stop();
    helper->detachFrameProc();
    helper->detachStateProc();
}

int32_t COperateStream::OnClose() {
    Release();
    return 0;
}
