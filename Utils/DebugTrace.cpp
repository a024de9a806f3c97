#include "DebugTrace.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "OsWrappers.h"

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

    const std::string line = std::string(prefix) + message;
    std::fputs(line.c_str(), stderr);
}

int32_t ReturnOne() { return 1; }
