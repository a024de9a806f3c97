// Plays a list of recorded files of one server, one after the other, over RTSP: each file is a
// session on "rtsp://<address>/<file name>" (the scheme's default port, as the playback URL of a
// single file), started at the part of the file that lies in the range and ended at the range's
// end, at the server's end of the file (RTCP BYE) or when the server closes the session. Every
// whole frame goes to the frame procedure with its wall-clock time; the end of the list is told
// to the state procedure as event 0, after which the status reads 0 (played) or -1 (failed).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "streaming/MediaFrame.h"

namespace Tornil::Flumet {

// A calendar time of the server's files, local time (TZ); the fourth and last words are unused.
struct FileListTime {
    int32_t year, month, day, reserved1, hour, minute, second, reserved2;
};

// One file: its name on the server (not copied: it must outlive the component's creation) and
// the span it covers.
struct FileListItem {
    const char* name;
    FileListTime start;
    FileListTime end;
    uint8_t reserved[12];
};

// The server the files are played from, and the credentials answered to its challenges.
struct FileListServer {
    std::string address;
    int32_t port = 0;  // the server's own port; the files are played on the RTSP default port
    std::string user;
    std::string password;
};

class IFileListStreamHelper {
public:
    using FrameProc = std::function<void(const CMediaFrame& frame)>;
    using StateProc = std::function<void(int32_t event)>;

    // Null for no file; the names are copied.
    static std::shared_ptr<IFileListStreamHelper> Create(const FileListItem* items, int32_t count,
                                                         const FileListServer& server);
    virtual ~IFileListStreamHelper() = default;

    virtual bool attachFrameProc(FrameProc proc) = 0;
    virtual bool detachFrameProc() = 0;
    // The part of the files to play; flag 1 (the only one known).
    virtual bool setRange(const FileListTime& start, const FileListTime& end, int32_t flag) = 0;
    // Plays in the background: false when no file lies in the range or it already ran.
    virtual bool start() = 0;
    // Ends the playing; no frame is delivered once it returns (from any thread but the one
    // delivering, which is told to stop and finishes by itself).
    virtual bool stop() = 0;
    virtual bool attachStateProc(StateProc proc) = 0;
    virtual bool detachStateProc() = 0;
    // 2 not started, 1 playing, 0 the list was played, -1 it failed.
    virtual bool getStatus(int32_t& status) = 0;
};

}  // namespace Tornil::Flumet
