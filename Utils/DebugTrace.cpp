#include "DebugTrace.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "OsWrappers.h"
#include "SdkLog.h"

void DebugTrace(const char* format, ...) {
    if (format == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);

    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02d %02d:%02d:%02d.%03d(%d) ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  int(now.tv_nsec / 1000000), int(OsGetCurrentThreadId()));
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    // No debugger channel here, and a library keeps off its host's standard error: the line goes
    // into the SDK's log at the debug level, written once the host opened the log and raised it.
    const std::string line = std::string(prefix) + message;
    SdkLogSetLocation(__FILE__, __LINE__, kLogDebug);
    SdkLogPrint(0, "%s", line.c_str());
}

int32_t ReturnOne() { return 1; }
