// One media stream from a device: an RTSP client session whose RTP is reassembled into frames,
// each handed to the owner's data callback; the end of the stream is reported to the owner.
// It is a pending device operation and at the same time a network handler that receives the
// session's messages; the handler's close notice drops the last reference.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "RecordFileRecords.h"
#include "device/DeviceOperation.h"
#include "streaming/FileListStreamHelper.h"
#include "streaming/NetHandler.h"
#include "streaming/RtspClientSession.h"

class COperateStream;
class COperateStreamBuffer;

// One whole frame, valid during the data callback. time: {size 32, year, month, day, hour,
// minute, second, reserved}, all zero for a live stream.
struct StreamFrameRecord {
    const uint8_t* data;
    uint32_t length;
    int32_t type;
    uint32_t time[8];
};

// (stream, frame or null, sizeof(StreamFrameRecord) or -1 at the end, kind pointer, user value)
using StreamDataCallback = int32_t (*)(COperateStream* stream, const StreamFrameRecord* frame, int32_t length,
                                       const int32_t* kind, void* user);
using StreamDisconnectCallback = int32_t (*)(void* stream, int32_t, int32_t, void* user);

// Playback control (64 bytes): pause flag, backward flag, speed, and the seek position as a
// time record {size 32, year, month, day, hour, minute, second, reserved} of the server's clock.
struct StreamControlParams {
    uint32_t reserved;
    uint32_t pause;
    uint32_t backward;
    float speed;
    uint32_t reserved2[2];
    uint32_t time[8];
    uint32_t reserved3[2];
};
static_assert(sizeof(StreamControlParams) == 64);

enum StreamControlType : int32_t { kStreamSeek = 0, kStreamSpeed = 2, kStreamPause = 3 };

struct StreamOpenParams {
    StreamDataCallback dataCallback;
    void* dataUser;
    char userName[128];
    char password[128];
    int32_t kind;  // 0 playback, 2 live
    uint32_t requestId;
    StreamDisconnectCallback disconnectCallback;
    void* disconnectUser;
};

class COperateStream : public CDeviceOperation, public Tornil::Wirelace::CNetHandler {
public:
    COperateStream(CDevice* device, const StreamOpenParams& params);

    // 0, or -1 (no session / no video track), QB_ERROR_TIMEOUT (no set-up in waitMs, or torn
    // down first), QB_ERROR_INVALID_PARAM (no URL).
    int32_t Start(const char* url, float speed, int32_t waitMs);
    // Before Start, for a recorded file: its end (the server's RTCP BYE, or silenceMs without
    // media while playing) is told as a teardown, since a server may keep the connection open.
    void EndAtRecordingEnd(uint32_t silenceMs) { m_recordingSilenceMs = silenceMs; }
    // Plays the recorded files (208-byte records, which must outlive the call) from `start` to
    // `end` (local calendar time records) one after the other, without an RTSP session of the
    // stream's own: 0, or QB_ERROR_INVALID_PARAM, QB_ERROR_NO_STREAM_SESSION (no player), -1
    // (nothing of the files could be started). The end of the list is told as a teardown is.
    int32_t StartFileList(const RecordFileInfo* files, int32_t count, const SdkTimeRecord* start,
                          const SdkTimeRecord* end);
    // Ends delivery: no data callback runs or starts after it returns. 1.
    int32_t Stop() override;
    // Playback streams only (kinds 0 and 1): 0, or -1 for a live stream, a stream without a
    // session, or a seek whose pause the server did not confirm within 2 s.
    int32_t Control(int32_t type, void* params) override;
    using CDeviceOperation::OnPacket;
    int32_t OnPacket(const StreamFrameRecord* record, int32_t length);

protected:
    ~COperateStream() override;
    int32_t OnMessage(int32_t id, uint32_t message, uintptr_t parameter) override;
    int32_t OnClose() override;

private:
    void CloseSession();
    void StopFileList();
    void OnFileListFrame(const Tornil::Flumet::CMediaFrame& frame);
    void OnFileListState(int32_t event);

    StreamOpenParams m_params;
    std::mutex m_sessionLock;  // the session, the buffer and the started flag
    Tornil::Flumetsvr::CRtspClientSession* m_session = nullptr;
    std::unique_ptr<COperateStreamBuffer> m_buffer;
    int32_t m_started = 0;
    int32_t m_tornDown = 1;
    int32_t m_handlerId;
    uint32_t m_recordingSilenceMs = 0;  // 0: a live stream, which never ends by itself

    std::mutex m_fileListLock;
    std::shared_ptr<Tornil::Flumet::IFileListStreamHelper> m_fileList;

    std::mutex m_eventLock;
    std::condition_variable m_event;
    bool m_setupReady = false;
    bool m_pauseReady = false;
};
