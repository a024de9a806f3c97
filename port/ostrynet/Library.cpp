/*
 * Keeps one process-wide instance whose mutex guards the initialised flag, the network values and
 * the two handle maps, one for sessions and one for upgrades. The exports look up shared_ptrs by
 * handle, and a Take removes the entry, so the object lives on until its last holder releases it.
 * Cleanup detaches both maps under the lock, then stops the upgrades and logs out the sessions
 * without holding it. The last error is kept per thread.
 */
#include "Library.h"

#include "UpgradeTransfer.h"

#include <vector>

namespace ostrynet {

namespace {
// thread_local, so a failure on one thread never overwrites the code another thread is about to
// read.
thread_local uint32_t t_lastError = 0;
constexpr uint32_t kMaxHandle = 0x7FFFFFFF;
}  // namespace

void SetLastError(uint32_t code) { t_lastError = code; }
uint32_t LastError() { return t_lastError; }

// A function-local static is constructed once, on first use, even when several threads call this
// at the same time.
Library& Library::Instance() {
    static Library library;
    return library;
}

void Library::Init(ONET_DisconnectCallback callback, void* user) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_initialised = true;
    m_callback = callback;
    m_user = user;
}

// The maps are swapped out under the lock, so new look-ups fail at once while the network work of
// Stop and Logout runs unlocked. Upgrades are stopped before the sessions are logged out.
void Library::Cleanup() {
    std::map<uint32_t, std::shared_ptr<DeviceSession>> sessions;
    std::map<uint32_t, std::shared_ptr<UpgradeTransfer>> upgrades;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_initialised = false;
        sessions.swap(m_sessions);
        upgrades.swap(m_upgrades);
    }
    for (auto& [handle, upgrade] : upgrades) upgrade->Stop();
    for (auto& [handle, session] : sessions) session->Logout();
}

bool Library::Initialised() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialised;
}

NetworkValues Library::Values() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

// Zero or negative fields are ignored, so a partly filled ONET_NET_PARAM changes only its positive
// values.
void Library::SetValues(const ONET_NET_PARAM& param) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (param.nWaitTime > 0) m_values.waitMs = param.nWaitTime;
    if (param.nConnectTime > 0) m_values.connectMs = param.nConnectTime;
    if (param.nConnectTryNum > 0) m_values.connectTries = param.nConnectTryNum;
    if (param.nLoginWaitTime > 0) m_values.loginWaitMs = param.nLoginWaitTime;
}

// Advances the counter and skips handles still held, wrapping from kMaxHandle to 1. For example, a
// counter at 0x7FFFFFFF gives 1, or 2 if 1 is still held.
template <class Map>
uint32_t Library::NextHandle(uint32_t& counter, const Map& map) {
    do {
        counter = counter >= kMaxHandle ? 1 : counter + 1;
    } while (map.count(counter));
    return counter;
}

uint32_t Library::AddSession(std::shared_ptr<DeviceSession> session) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t handle = NextHandle(m_nextSession, m_sessions);
    m_sessions[handle] = std::move(session);
    return handle;
}

std::shared_ptr<DeviceSession> Library::FindSession(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(handle);
    return it == m_sessions.end() ? nullptr : it->second;
}

std::shared_ptr<DeviceSession> Library::TakeSession(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sessions.find(handle);
    if (it == m_sessions.end()) return nullptr;
    std::shared_ptr<DeviceSession> session = std::move(it->second);
    m_sessions.erase(it);
    return session;
}

uint32_t Library::AddUpgrade(std::shared_ptr<UpgradeTransfer> upgrade) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t handle = NextHandle(m_nextUpgrade, m_upgrades);
    m_upgrades[handle] = std::move(upgrade);
    return handle;
}

std::shared_ptr<UpgradeTransfer> Library::FindUpgrade(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_upgrades.find(handle);
    return it == m_upgrades.end() ? nullptr : it->second;
}

std::shared_ptr<UpgradeTransfer> Library::TakeUpgrade(uint32_t handle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_upgrades.find(handle);
    if (it == m_upgrades.end()) return nullptr;
    std::shared_ptr<UpgradeTransfer> upgrade = std::move(it->second);
    m_upgrades.erase(it);
    return upgrade;
}

}  // namespace ostrynet
