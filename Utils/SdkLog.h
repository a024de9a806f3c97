// The pair through which every part of the SDK logs: SdkLogSetLocation, then at once SdkLogPrint.
// Nothing is written until the host opens the log with QB_LogOpen. Never log a password, a
// digest or a key: log files are plain text.
#pragma once

#include <cstdint>

struct LogOneSettings {
    char path[260];       // a leading '/' is absolute; anything else is taken from the program's folder
    uint32_t maxSizeKB;   // 0: the default, 10240
    uint32_t fileCount;   // 0: the default, 2
    int32_t strategy;     // 1 file, 2 standard output; anything else: 1
};

enum SdkLogLevel : int32_t { kLogError = 0, kLogWarning = 1, kLogInfo = 2, kLogDebug = 3 };

// 0 opened; -1 null settings; -2 opened with the defaults instead; -3 nothing could be opened.
int32_t SdkLogOpen(const LogOneSettings* settings);
int32_t SdkLogClose();
void SdkLogSetLocation(const char* sourceFile, int32_t line, int32_t level);
void SdkLogPrint(uint32_t code, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Up to 256 bytes as hex at the thread's location.
void SdkLogHexDump(uint32_t code, const void* data, int32_t length);

#define SDK_LOG(level, code, ...)                          \
    do {                                                   \
        SdkLogSetLocation(__FILE__, __LINE__, (level));    \
        SdkLogPrint((code), __VA_ARGS__);                  \
    } while (0)
