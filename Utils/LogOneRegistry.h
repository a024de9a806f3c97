// The process-wide list of named loggers, and the state that every logger shares with it:
// the logging lock, the export lock, the alive flag and the SDK logger.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LogOneFile.h"
#include "LogOneMutex.h"

class CLogOneRegistry {
public:
    CLogOneRegistry() = default;
    CLogOneRegistry(const CLogOneRegistry&) = delete;
    CLogOneRegistry& operator=(const CLogOneRegistry&) = delete;

    static CLogOneRegistry& Get();

    // The logger of that name and its id; null and -1 when no logger has that name.
    CLogOneFile* FindByName(const wchar_t* name, int32_t* id);
    CLogOneFile* FindById(int32_t id);
    // Registers the logger under the name and returns its id. When the name is taken the
    // given logger is deleted and the registered one's id returned. Ids are never reused.
    int32_t Add(const wchar_t* name, std::unique_ptr<CLogOneFile> logger);
    void RemoveByName(const wchar_t* name);
    // Also clears the current logger, whether or not the logger was found.
    void RemoveLogger(CLogOneFile* logger);
    void RemoveById(int32_t id);
    bool Exists(const wchar_t* name);
    CLogOneFile* Select(int32_t id);
    CLogOneFile* GetCurrent() const { return m_current; }
    void SetCurrent(CLogOneFile* logger) { m_current = logger; }
    void AddRef() { ++m_references; }
    void Release() { --m_references; }
    // Deletes every logger, as at unload.
    void RemoveAll();

private:
    struct Entry {
        int32_t id;
        std::wstring name;
        std::unique_ptr<CLogOneFile> logger;
    };

    std::atomic<int32_t> m_references{0};
    int32_t m_addCount = 0;
    CLogOneFile* m_current = nullptr;
    std::vector<Entry> m_entries;  // in the order of addition
};

// Everything the loggers share. It is made on first use and never destroyed, so that a
// thread that logs while the library unloads finds its locks still in place; at unload only
// the loggers themselves are deleted, under both locks, after the alive flag is cleared.
struct LogOneGlobals {
    CLogOneMutex loggingLock;
    CLogOneMutex exportLock;
    CLogOneRegistry registry;
    std::atomic<bool> alive{true};
    std::atomic<CLogOneFile*> sdkLogger{nullptr};
};

LogOneGlobals& LogOneState();
// The unload step: clears the alive flag, waits for records in progress and deletes every
// logger. Log calls afterwards return at once.
void LogOneShutdown();
