// The log-call helpers every part of the SDK logs through.
#include "SdkLog.h"

#include <cstdarg>

#include "LogOneSdk.h"

void SdkLogSetLocation(const char* sourceFile, int32_t line, int32_t level) {
    LogOneSetLocation(sourceFile, line, level);
}

void SdkLogPrint(uint32_t code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogOneTraceOut(code, format, args);
    va_end(args);
}

void SdkLogHexDump(uint32_t code, const void* data, int32_t length) { LogOneTraceHex(code, data, length); }
