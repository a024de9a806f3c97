// Log lines of the streaming classes. A library never writes to its host's standard output or
// error: the lines go to the sink its user installs (the SDK hands them to its own log, which
// writes nothing until the host opens it) and nowhere without one.
#pragma once

#include <cstdint>

namespace Tornil::Grenlow {

enum LogLevel : int32_t { kLogLevelError = 0, kLogLevelWarning = 1, kLogLevelDebug = 3 };
// One whole line, without a line end; called on the thread that logs.
using LogSink = void (*)(LogLevel level, const char* line);
void SetLogSink(LogSink sink);

// One line per RTSP step: debug level.
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Tornil::Grenlow
