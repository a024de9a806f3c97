/*
 * Carries out one firmware upgrade on a thread of its own. Prepare announces the file's size with
 * upgrader.prepare. Start runs Run, which uploads the file in pieces of kPieceSize bytes and then
 * asks upgrader.getState every kPollIntervalMs until the device answers Succeeded or Failed. Every
 * report goes through Tell, which drops it once Stop has set m_stop. m_mutex guards m_stop and
 * m_thread, and m_wake lets Stop cut a poll pause short.
 */
#include "UpgradeTransfer.h"

#include <algorithm>

namespace ostrynet {

UpgradeTransfer::UpgradeTransfer(std::shared_ptr<DeviceSession> session, uint32_t loginHandle,
                                 std::vector<uint8_t> file, ONET_UpgradeCallback callback, void* user)
    : m_session(std::move(session)), m_loginHandle(loginHandle), m_file(std::move(file)), m_callback(callback),
      m_user(user) {}

UpgradeTransfer::~UpgradeTransfer() { Stop(); }

uint32_t UpgradeTransfer::Prepare(int32_t waitMs) {
    Json::Value params;
    params["size"] = static_cast<Json::UInt64>(m_file.size());
    Json::Value answer;
    return m_session->Call("upgrader.prepare", params, waitMs, answer);
}

bool UpgradeTransfer::Start(int32_t waitMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second Start is refused, and so is a Start after Stop, since m_stop is never cleared.
    if (m_thread.joinable() || m_stop) return false;
    try {
        // The lambda holds a shared_ptr, so the object lives until Run returns. If that last
        // reference goes on the thread itself, the destructor's Stop detaches instead of joining.
        m_thread = std::thread([self = shared_from_this(), waitMs] { self->Run(waitMs); });
    } catch (const std::system_error&) {
        // m_thread stays empty here, so a later Start may try again.
        return false;
    }
    return true;
}

void UpgradeTransfer::Stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        // The thread is taken out under the lock and joined without it, so Tell and WaitStop on
        // that thread can still take m_mutex and see the flag.
        thread.swap(m_thread);
    }
    m_wake.notify_all();
    if (!thread.joinable()) return;
    // From the callback, the thread cannot wait for itself: it sees the flag and ends.
    if (thread.get_id() == std::this_thread::get_id()) thread.detach();
    else thread.join();
}

bool UpgradeTransfer::WaitStop(int32_t ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // With ms 0 this only reads the flag and does not wait.
    return m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

void UpgradeTransfer::Tell(int32_t a, int32_t b) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
    }
    if (m_callback) m_callback(m_loginHandle, m_handle, a, b, m_user);
}

void UpgradeTransfer::Run(int32_t waitMs) {
    const std::shared_ptr<DeviceSession>& session = m_session;
    // The callback takes int32 values, so a 3 GB file reports INT32_MAX as its total.
    const int32_t total = static_cast<int32_t>(std::min<size_t>(m_file.size(), INT32_MAX));
    // A 150,000-byte file goes as pieces at offsets 0, 65536 and 131072, and the last piece is
    // 18,928 bytes. An empty file skips straight to the polling.
    for (size_t offset = 0; offset < m_file.size(); offset += kPieceSize) {
        if (WaitStop(0)) return;
        const size_t length = std::min(kPieceSize, m_file.size() - offset);
        Json::Value params;
        params["offset"] = static_cast<Json::UInt64>(offset);
        params["length"] = static_cast<Json::UInt64>(length);
        Json::Value answer;
        std::vector<uint8_t> piece(m_file.begin() + offset, m_file.begin() + offset + length);
        if (session->Call("upgrader.upload", params, waitMs, answer, piece) != 0) {
            Tell(0, -2);
            return;
        }
        // Reports the bytes sent so far against the total, e.g. (131072, 150000) after the second
        // piece.
        Tell(static_cast<int32_t>(std::min<size_t>(offset + length, INT32_MAX)), total);
    }
    Tell(-1, total);
    for (;;) {
        if (WaitStop(kPollIntervalMs)) return;
        Json::Value answer;
        if (session->Call("upgrader.getState", Json::Value(), waitMs, answer) != 0) {
            Tell(0, -2);
            return;
        }
        const Json::Value& state = Member(Member(answer, "params"), "state");
        // A state that is not a string reads as empty text, which matches neither outcome, so the
        // polling goes on.
        const std::string text = state.isString() ? state.asString() : std::string();
        if (text == "Succeeded") {
            Tell(0, -1);
            return;
        }
        if (text == "Failed") {
            Tell(0, -2);
            return;
        }
    }
}

}  // namespace ostrynet
