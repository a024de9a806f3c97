/*
 * Owns the single SDK logger. Opening replaces it, under the export lock, with a logger registered
 * in the shared registry under its path. Closing disables it and removes it from the registry.
 * Every log or setting call goes through WithSdkLogger, which reaches the logger only while the
 * library is alive and a logger is set. A setting left at 0, an empty path or an unknown strategy
 * falls back to the defaults below.
 */
#include "LogOneSdk.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "LogOneRegistry.h"
#include "LogOneText.h"
#include "quenbry/logone.h"

namespace {

constexpr uint32_t kDefaultMaxSizeKB = 10240;
constexpr uint32_t kDefaultFileCount = 2;
constexpr E_LOG_LEVEL kSdkPrintLevel = 2;
// Paths and logger names are cut to 259 characters, leaving room for a terminator in a buffer of
// this size.
constexpr size_t kPathLimit = 260;
const char* const kDefaultPath = "./sdk_log/sdk_log.log";

// Runs `action` on the SDK logger under the export lock; nothing without a logger.
template <class Action>
void WithSdkLogger(Action action) {
    LogOneGlobals& state = LogOneState();
    // Both values are checked first without the lock, so a call with no log open costs no lock.
    // Both are read again under the lock, because the logger may be dropped or the library shut
    // down while this thread waits for it.
    if (!state.alive.load() || !state.sdkLogger.load()) return;  // the common case: no log open
    CLogOneAutoLock lock(&state.exportLock);
    if (!state.alive.load()) return;
    if (CLogOneFile* logger = state.sdkLogger.load()) action(*logger);
}

// The caller holds the export lock, so no log call can reach the logger between its removal from
// the registry and the clearing of sdkLogger.
void DropSdkLogger(LogOneGlobals& state) {
    if (CLogOneFile* logger = state.sdkLogger.load()) {
        logger->Disable();
        state.registry.RemoveLogger(logger);
        state.sdkLogger = nullptr;
    }
}

}  // namespace

CLogOneFile* CreateSdkLogger(const LogOneSettings* settings) {
    uint32_t fileCount = kDefaultFileCount;
    uint32_t maxSizeKB = kDefaultMaxSizeKB;
    int32_t strategy = kLogOneToFile;
    std::string path = kDefaultPath;
    if (settings) {
        if (settings->fileCount != 0) fileCount = settings->fileCount;
        if (settings->maxSizeKB != 0) maxSizeKB = settings->maxSizeKB;
        // strnlen stops at 259 bytes, so a longer path is cut there and an empty path keeps the
        // default.
        const size_t length = strnlen(settings->path, kPathLimit - 1);
        if (length > 0) path.assign(settings->path, length);
        // Any other strategy value keeps logging to file.
        if (settings->strategy == kLogOneToFile || settings->strategy == kLogOneToStdout) strategy = settings->strategy;
    }

    LogOneGlobals& state = LogOneState();
    CLogOneAutoLock lock(&state.exportLock);
    // The old SDK logger is removed first, so its entry no longer holds the name when the new
    // logger is added under a path it may share.
    DropSdkLogger(state);

    std::unique_ptr<CLogOneFile> logger(strategy == kLogOneToFile ? new (std::nothrow) CLogOneFile(path.c_str(), strategy)
                                                                  : new (std::nothrow) CLogOneFile(strategy));
    const std::wstring name = LogOneUtf8ToWide(path.c_str(), kPathLimit);
    // When another logger already holds the name, Add deletes the new logger and returns the
    // existing id, so the logger looked up below can be that one.
    const int32_t id = state.registry.Add(name.c_str(), std::move(logger));
    CLogOneFile* registered = state.registry.FindById(id);
    if (!registered) return nullptr;

    // The settings are applied after the logger is published; the export lock held here keeps log
    // calls out until all of them are set.
    registered->Enable();
    state.sdkLogger = registered;
    registered->SetMaxSizeKB(static_cast<int32_t>(maxSizeKB));
    registered->SetFileCount(static_cast<int32_t>(fileCount));
    registered->SetPrintLevel(kSdkPrintLevel);
    registered->SetPrintStrategy(strategy);
    return registered;
}

void CloseSdkLogger() {
    LogOneGlobals& state = LogOneState();
    {
        // Only the alive check runs under the logging lock, and that lock is released before the
        // export lock is taken, so this call never holds both.
        CLogOneAutoLock lock(&state.loggingLock);
        if (!state.alive.load()) return;
    }
    CLogOneAutoLock lock(&state.exportLock);
    DropSdkLogger(state);
}

void CloseLoggerByNameW(const wchar_t* name) {
    LogOneGlobals& state = LogOneState();
    if (!name || !*name || !state.alive.load()) return;
    CLogOneAutoLock lock(&state.exportLock);
    // The SDK logger is forgotten whichever logger the name picks, so no later log call can reach
    // a logger that RemoveByName is about to delete.
    state.sdkLogger = nullptr;
    int32_t id = -1;
    if (CLogOneFile* logger = state.registry.FindByName(name, &id)) logger->Disable();
    state.registry.RemoveByName(name);
}

void CloseLoggerByName(const char* name) {
    if (!name || !*name) return;
    CloseLoggerByNameW(LogOneUtf8ToWide(name, kPathLimit).c_str());
}

CLogOneFile* CurrentSdkLogger() { return LogOneState().sdkLogger.load(); }

int32_t SdkLogOpen(const LogOneSettings* settings) {
    if (!settings) return -1;
    CloseSdkLogger();
    if (CreateSdkLogger(settings)) return 0;
    // The failed settings still leave a logger open with the defaults, reported as -2; -3 means
    // not even that logger could be made.
    return CreateSdkLogger(nullptr) ? -2 : -3;
}

int32_t SdkLogClose() {
    CloseSdkLogger();
    return 0;
}

void LogOneSetLocation(const char* sourceFile, int32_t line, int32_t level) {
    WithSdkLogger([&](CLogOneFile& logger) { logger.SetLocation(sourceFile, line, level); });
}

void LogOneTraceOut(uint32_t code, const char* format, va_list args) {
    WithSdkLogger([&](CLogOneFile& logger) { logger.TraceOutV(0, code, format, args); });
}

void LogOneTraceHex(uint32_t code, const void* data, int32_t length) {
    WithSdkLogger([&](CLogOneFile& logger) { logger.TraceHex(code, data, length); });
}

extern "C" {

QB_API void LogOne_SetMaxSizeKB(int32_t nKB) {
    WithSdkLogger([&](CLogOneFile& logger) { logger.SetMaxSizeKB(nKB); });
}

QB_API void LogOne_SetFileCount(int32_t nCount) {
    WithSdkLogger([&](CLogOneFile& logger) { logger.SetFileCount(nCount); });
}

QB_API void LogOne_SetPrintLevel(E_LOG_LEVEL level) {
    WithSdkLogger([&](CLogOneFile& logger) { logger.SetPrintLevel(level); });
}

QB_API void LogOne_SetPrintStrategy(int32_t nStrategy) {
    WithSdkLogger([&](CLogOneFile& logger) { logger.SetPrintStrategy(nStrategy); });
}

QB_API void LogOneTraceOutW(int32_t nCode, const wchar_t* pszFormat, va_list args) {
    WithSdkLogger([&](CLogOneFile& logger) { logger.TraceOutWV(0, static_cast<uint32_t>(nCode), pszFormat, args); });
}

QB_API void LogOneTraceOutAll(E_LOG_LEVEL level, int32_t nCode, const char* pszFile, int32_t nLine,
                              const char* pszFormat, va_list args) {
    WithSdkLogger([&](CLogOneFile& logger) {
        logger.TraceOutAllV(level, static_cast<uint32_t>(nCode), pszFile, nLine, pszFormat, args);
    });
}

QB_API void LogOneTraceOutAllW(E_LOG_LEVEL level, int32_t nCode, const char* pszFile, int32_t nLine,
                               const wchar_t* pszFormat, va_list args) {
    WithSdkLogger([&](CLogOneFile& logger) {
        logger.TraceOutAllWV(level, static_cast<uint32_t>(nCode), pszFile, nLine, pszFormat, args);
    });
}

}  // extern "C"
