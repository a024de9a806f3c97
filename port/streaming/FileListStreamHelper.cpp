/*
 * Plays a list of recorded files over RTSP, one after another on a worker thread, clipped to a
 * wall-clock range. setRange must come before start, and start works only once, from status 2. The
 * worker opens a session for each overlapping file and waits for its setup; the session's thread
 * then delivers packets through PutPacket. Video packets are rebuilt into H.264 units, stamped
 * with wall-clock times and handed to the frame proc. m_mutex guards playback state and m_procLock
 * guards the procs.
 */
#include "streaming/FileListStreamHelper.h"

#include <algorithm>
#include <chrono>
#include <type_traits>

#include "streaming/H264Depacketizer.h"
#include "streaming/Log.h"
#include "streaming/MediaBuffer.h"
#include "streaming/NetHandler.h"
#include "streaming/RtspClientSession.h"
#include "streaming/SdpVideoTrack.h"
#include "streaming/Time.h"

namespace Tornil::Flumet {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSetUpWait = std::chrono::seconds(10);
// A file whose server sends nothing for this long is taken as over.
constexpr auto kSilence = std::chrono::seconds(10);
constexpr uint8_t kRtcpBye = 203;

// Converts a calendar time into seconds through Grenlow::CTime; every range and file bound is in
// these seconds.
double Seconds(const FileListTime& t) {
    return static_cast<double>(Grenlow::CTime(t.year, t.month, t.day, t.hour, t.minute, t.second).makeTime());
}

// True when a compound RTCP packet holds a BYE: the server's end of the file.
bool HoldsBye(const uint8_t* p, size_t length) {
    size_t at = 0;
    while (at + 4 <= length) {
        if (p[at + 1] == kRtcpBye) return true;
        // The length field counts 32-bit words less one, so a field of 1 advances 8 bytes to the
        // next packet in the compound.
        at += (static_cast<size_t>(p[at + 2] << 8 | p[at + 3]) + 1) * 4;
    }
    return false;
}

class FileListStreamHelper final : public IFileListStreamHelper, Wirelace::CLevel2Buffer_IF {
public:
    struct File {
        std::string name;
        double start;
        double end;
    };

    FileListStreamHelper(std::vector<File> files, FileListServer server)
        : m_files(std::move(files)), m_server(std::move(server)) {}
    ~FileListStreamHelper() override {
        stop();
        if (m_worker.joinable()) m_worker.join();
    }

    bool attachFrameProc(FrameProc proc) override { return Set(m_frameProc, std::move(proc)); }
    bool detachFrameProc() override { return Set(m_frameProc, nullptr); }
    bool attachStateProc(StateProc proc) override { return Set(m_stateProc, std::move(proc)); }
    bool detachStateProc() override { return Set(m_stateProc, nullptr); }

    bool setRange(const FileListTime& start, const FileListTime& end, int32_t) override {
        std::lock_guard lock(m_mutex);
        m_rangeStart = Seconds(start);
        m_rangeEnd = Seconds(end);
        return m_rangeEnd > m_rangeStart;
    }

    bool start() override {
        std::lock_guard lock(m_mutex);
        // Only the initial status 2 may start, and only with a non-empty range that at least one
        // file overlaps.
        if (m_status != 2 || m_rangeEnd <= m_rangeStart) return false;
        bool any = false;
        for (const auto& f : m_files) any = any || (f.start < m_rangeEnd && f.end > m_rangeStart);
        if (!any) return false;
        m_status = 1;
        m_worker = std::thread([this] { Run(); });
        return true;
    }

    bool stop() override {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_changed.notify_all();
        }
        // A stop from the worker itself, such as from a proc, only sets the flag. The worker sees
        // it at its next check and returns.
        if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
        return true;
    }

    bool getStatus(int32_t& status) override {
        std::lock_guard lock(m_mutex);
        status = m_status;
        return true;
    }

private:
    template <class Proc>
    bool Set(Proc& slot, std::type_identity_t<Proc> proc) {
        std::lock_guard lock(m_procLock);
        slot = std::move(proc);
        return true;
    }

    void Run() {
        int32_t played = 0;
        for (const auto& f : m_files) {
            double from = 0, to = 0;
            {
                std::lock_guard lock(m_mutex);
                if (m_stopping) return;
                from = std::max(f.start, m_rangeStart);
                to = std::min(f.end, m_rangeEnd);
            }
            if (to <= from) continue;
            // The session seeks from - f.start seconds into the file and ends at the range's end
            // or the file's end, whichever is earlier.
            if (PlayFile(f, from - f.start, to)) ++played;
        }
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) return;
            // 0 when at least one file played, -1 when none could be set up.
            m_status = played > 0 ? 0 : -1;
        }
        // The proc is copied under m_procLock and called unlocked, so it may attach or detach
        // procs.
        StateProc proc;
        {
            std::lock_guard lock(m_procLock);
            proc = m_stateProc;
        }
        if (proc) proc(0);
    }

    // Plays one file from `offset` seconds into it until the wall-clock time `until`: false
    // when no session could be set up.
    bool PlayFile(const File& file, double offset, double until) {
        // A name without a leading slash gets one, so a.mp4 and /a.mp4 give the same URL.
        const char* slash = file.name.empty() || file.name[0] != '/' ? "/" : "";
        const std::string url = "rtsp://" + m_server.address + slash + file.name;
        Flumetsvr::CRtspClientSession* session = Flumetsvr::CRtspClientSession::Create();
        if (session == nullptr) return false;
        session->SetAuthInfo(m_server.user.c_str(), m_server.password.c_str());
        session->SetKeepAlive(1);
        {
            std::lock_guard lock(m_mutex);
            m_setUp = m_over = false;
            // Adding the offset back to the file's start gives the wall-clock time of the first
            // frame. A file that starts at 1000, with a range from 1030, plays from offset 30 and
            // is stamped 1030.
            m_fileStart = file.start + offset;
            m_until = until;
            m_haveFirst = false;
            m_lastPacket = Clock::now();
        }
        bool playing = false;
        if (session->Start(url.c_str(), m_events.GetID(), 0) >= 0) {
            std::unique_lock lock(m_mutex);
            // Waits up to ten seconds for setup. A teardown or a stop ends the wait early, with no
            // setup.
            m_changed.wait_for(lock, kSetUpWait, [&] { return m_setUp || m_over || m_stopping; });
            Flumetsvr::SdpVideoTrack track;
            const char* sdp = session->GetSdpInfo();
            playing = m_setUp && !m_over && !m_stopping && sdp != nullptr && Flumetsvr::FindH264Track(sdp, track);
            if (playing) {
                // The depacketizer is rebuilt before the buffer is attached, so PutPacket never
                // pushes into the previous file's depacketizer.
                m_depacketizer = Flumetsvr::H264Depacketizer(track.payloadType);
                m_depacketizer.SetParameterSets(std::move(track.parameterSets));
            }
        }
        if (!playing) {
            Grenlow::logError("file list: %s cannot be played", file.name.c_str());
        } else {
            session->GetMediaBuffer()->AddLevel2Buffer(this);
            session->Play(static_cast<float>(offset), 0.0f, 1.0f, false);
            std::unique_lock lock(m_mutex);
            // Plays until teardown, a BYE, the range's end, a stop, or ten seconds without
            // packets.
            while (!m_over && !m_stopping) {
                // m_lastPacket may move during the wait, so a timeout counts only if the newest
                // packet is still ten seconds old. Otherwise the wait restarts from that packet.
                if (m_changed.wait_until(lock, m_lastPacket + kSilence) == std::cv_status::timeout &&
                    Clock::now() >= m_lastPacket + kSilence)
                    m_over = true;
            }
        }
        // Detached before Dispose, so PutPacket stops being fed before the session is disposed.
        if (playing) session->GetMediaBuffer()->DelLevel2Buffer(this);
        session->Dispose();
        return playing;
    }

    // SETUP_READY lets PlayFile start playing, and TEARDOWN ends the file. Any message wakes the
    // waiter.
    void OnSessionMessage(uint32_t message) {
        std::lock_guard lock(m_mutex);
        if (message == Flumetsvr::MSG_RTSP_SETUP_READY) m_setUp = true;
        else if (message == Flumetsvr::MSG_RTSP_TEARDOWN) m_over = true;
        m_changed.notify_all();
    }

    // Every packet of the file's session, on the session's thread.
    int32_t PutPacket(const Memory::CPacket& packet, int32_t channel, int32_t, int32_t) override {
        // Odd channels carry RTCP. Only a BYE there matters, and it ends the file.
        if (channel % 2 != 0) {
            if (!HoldsBye(packet.getBuffer(), packet.size())) return 0;
            std::lock_guard lock(m_mutex);
            m_over = true;
            m_changed.notify_all();
            return 0;
        }
        const auto r = m_depacketizer.Push(packet.getBuffer(), packet.size());
        double utc = 0;
        {
            std::lock_guard lock(m_mutex);
            m_lastPacket = Clock::now();
            // Every video packet refreshes the silence timer, but only a completed unit of a file
            // that is not yet over goes on.
            if (r != Flumetsvr::H264Depacketizer::kUnitReady || m_over) return 0;
            const uint32_t timestamp = m_depacketizer.UnitTimestamp();
            if (!m_haveFirst) {
                m_haveFirst = true;
                m_firstTimestamp = timestamp;
            }
            // The first frame after the range's start is at the start; later ones by their clock.
            utc = m_fileStart + static_cast<int32_t>(timestamp - m_firstTimestamp) / 90000.0;
            if (utc >= m_until) {
                m_over = true;
                m_changed.notify_all();
                return 0;
            }
        }
        const auto& unit = m_depacketizer.Unit();
        CMediaFrame frame;
        frame.putBuffer(unit.data(), unit.size());
        frame.setType(m_depacketizer.UnitIsKey() ? 'I' : 'P');
        frame.setUtc(utc);
        frame.setPts(static_cast<uint64_t>(utc * 1000.0));
        // The frame proc runs under m_procLock, so detaching waits for a frame in flight.
        std::lock_guard lock(m_procLock);
        if (m_frameProc) m_frameProc(frame);
        return 0;
    }

    const std::vector<File> m_files;
    const FileListServer m_server;

    std::mutex m_procLock;
    FrameProc m_frameProc;
    StateProc m_stateProc;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    double m_rangeStart = 0;
    double m_rangeEnd = 0;
    // 2 before start, 1 while the worker runs, then 0 or -1 as Run sets it.
    int32_t m_status = 2;
    bool m_stopping = false;
    std::thread m_worker;
    // The file being played.
    bool m_setUp = false;
    bool m_over = false;
    double m_fileStart = 0;  // wall-clock time of the first frame
    double m_until = 0;
    bool m_haveFirst = false;
    uint32_t m_firstTimestamp = 0;
    Clock::time_point m_lastPacket;
    Flumetsvr::H264Depacketizer m_depacketizer;

    // The sessions' messages. Last, so that it is gone, and no message is being handled, before
    // anything it touches is.
    struct Events : Wirelace::CNetHandler {
        explicit Events(FileListStreamHelper& owner) : owner(owner) {}
        int32_t OnMessage(int32_t, uint32_t message, uintptr_t) override {
            owner.OnSessionMessage(message);
            return 0;
        }
        FileListStreamHelper& owner;
    } m_events{*this};
};

}  // namespace

std::shared_ptr<IFileListStreamHelper> IFileListStreamHelper::Create(const FileListItem* items, int32_t count,
                                                                     const FileListServer& server) {
    // A null list or a count below one gives no helper.
    if (items == nullptr || count < 1) return nullptr;
    std::vector<FileListStreamHelper::File> files;
    for (int32_t i = 0; i < count; ++i)
        files.push_back({items[i].name ? items[i].name : "", Seconds(items[i].start), Seconds(items[i].end)});
    return std::make_shared<FileListStreamHelper>(std::move(files), server);
}

}  // namespace Tornil::Flumet
