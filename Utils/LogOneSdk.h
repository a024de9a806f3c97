// The SDK logger: the one logger the library and the exported LogOne functions write to,
// made by QB_LogOpen and deleted by QB_LogClose.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "LogOneFile.h"
#include "SdkLog.h"

// Replaces the SDK logger with a new one (defaults for what the settings leave at 0);
// null when none could be made.
CLogOneFile* CreateSdkLogger(const LogOneSettings* settings);
void CloseSdkLogger();
void CloseLoggerByName(const char* name);
void CloseLoggerByNameW(const wchar_t* name);
// The SDK logger now, null while the log is closed (for tests and diagnostics).
CLogOneFile* CurrentSdkLogger();

// What the log-call helpers forward to; each does nothing while there is no SDK logger.
void LogOneSetLocation(const char* sourceFile, int32_t line, int32_t level);
void LogOneTraceOut(uint32_t code, const char* format, va_list args);
void LogOneTraceHex(uint32_t code, const void* data, int32_t length);
