/*
 * Each level's function formats one line and hands it to the sink, which is read atomically so
 * that SetLogSink may change it while other threads log. logInfo writes at debug level.
 */
#include "streaming/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Tornil::Grenlow {
namespace {

std::atomic<LogSink> g_sink{nullptr};

void Write(LogLevel level, const char* format, va_list args) {
    const LogSink sink = g_sink.load();
    if (sink == nullptr) return;
    char line[1024];
    // Lines longer than 1023 characters are cut short, and trailing CR and LF are stripped so the
    // sink gets the line without its end.
    vsnprintf(line, sizeof line, format, args);
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
    sink(level, line);
}

}  // namespace

void SetLogSink(LogSink sink) { g_sink.store(sink); }

void logInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(kLogLevelDebug, format, args);
    va_end(args);
}

void logWarn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(kLogLevelWarning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write(kLogLevelError, format, args);
    va_end(args);
}

}  // namespace Tornil::Grenlow
