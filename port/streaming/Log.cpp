#include "streaming/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace Tornil::Grenlow {
namespace {

void Write(const char* level, const char* format, va_list args) {
    char line[1024];
    vsnprintf(line, sizeof line, format, args);
    std::fprintf(stderr, "[streaming %s] %s\n", level, line);
}

}  // namespace

void logInfo(const char* format, ...) {
    // Information lines only when asked for: one per RTSP message would flood a host's output.
    if (std::getenv("QB_STREAMING_VERBOSE") == nullptr) return;
    va_list args;
    va_start(args, format);
    Write("info", format, args);
    va_end(args);
}

void logWarn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write("warn", format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Write("error", format, args);
    va_end(args);
}

}  // namespace Tornil::Grenlow
