#include "LogOneRegistry.h"

#include <utility>

#include "NeverDestroyed.h"

namespace {

// Built while the library loads; its destructor is the unload step.
struct CLogOneUnloadGuard {
    CLogOneUnloadGuard() { LogOneState(); }
    ~CLogOneUnloadGuard() { LogOneShutdown(); }
} g_unloadGuard;

}  // namespace

LogOneGlobals& LogOneState() {
    static CNeverDestroyed<LogOneGlobals> state;
    return state.Get();
}

CLogOneMutex& LogOneLoggingLock() { return LogOneState().loggingLock; }

bool LogOneIsAlive() { return LogOneState().alive.load(); }

void LogOneShutdown() {
    LogOneGlobals& state = LogOneState();
    state.alive = false;
    // Same order as every log call: export lock, then logging lock. A record in progress
    // finishes first; one that arrives later sees the cleared flag or no SDK logger.
    CLogOneAutoLock exportLock(&state.exportLock);
    CLogOneAutoLock loggingLock(&state.loggingLock);
    state.sdkLogger = nullptr;
    state.registry.RemoveAll();
}

CLogOneRegistry& CLogOneRegistry::Get() {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    return LogOneState().registry;
}

CLogOneFile* CLogOneRegistry::FindByName(const wchar_t* name, int32_t* id) {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    if (id) *id = -1;
    if (!name) return nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.name == name) {
            if (id) *id = entry.id;
            return entry.logger.get();
        }
    }
    return nullptr;
}

CLogOneFile* CLogOneRegistry::FindById(int32_t id) {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    for (const Entry& entry : m_entries)
        if (entry.id == id) return entry.logger.get();
    return nullptr;
}

int32_t CLogOneRegistry::Add(const wchar_t* name, std::unique_ptr<CLogOneFile> logger) {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    int32_t id = -1;
    if (FindByName(name, &id)) return id;  // the given logger is deleted on return
    ++m_addCount;
    // A logger that could not be made consumes its id all the same but is not listed.
    if (name && logger) m_entries.push_back(Entry{m_addCount, name, std::move(logger)});
    return m_addCount;
}

void CLogOneRegistry::RemoveByName(const wchar_t* name) {
    if (!name) return;
    std::unique_ptr<CLogOneFile> removed;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->name == name) {
            removed = std::move(it->logger);
            m_entries.erase(it);
            break;
        }
    }
}

void CLogOneRegistry::RemoveLogger(CLogOneFile* logger) {
    std::unique_ptr<CLogOneFile> removed;
    CLogOneAutoLock lock(&LogOneLoggingLock());
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (logger && it->logger.get() == logger) {
            removed = std::move(it->logger);
            m_entries.erase(it);
            break;
        }
    }
    m_current = nullptr;
}

void CLogOneRegistry::RemoveById(int32_t id) {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    if (CLogOneFile* logger = FindById(id)) RemoveLogger(logger);
}

bool CLogOneRegistry::Exists(const wchar_t* name) {
    int32_t id = -1;
    return FindByName(name, &id) != nullptr;
}

CLogOneFile* CLogOneRegistry::Select(int32_t id) {
    m_current = FindById(id);
    return m_current;
}

void CLogOneRegistry::RemoveAll() {
    CLogOneAutoLock lock(&LogOneLoggingLock());
    m_entries.clear();
    m_current = nullptr;
}
