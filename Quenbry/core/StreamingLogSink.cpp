/*
 * Hands each streaming log line to the SDK log under the location "streaming", keeping its level.
 */
#include "core/StreamingLogSink.h"

#include "SdkLog.h"
#include "streaming/Log.h"

namespace {

void ToSdkLog(Tornil::Grenlow::LogLevel level, const char* line) {
    SdkLogSetLocation("streaming", 0, level);
    SdkLogPrint(0, "%s", line);
}

}  // namespace

void InstallStreamingLogSink() { Tornil::Grenlow::SetLogSink(&ToSdkLog); }
