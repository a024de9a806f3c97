// Hands the streaming classes' log lines (RTSP sessions, file lists, RTP) to the SDK's own log,
// so that a host that opened it can tell why a stream failed or ended.
#pragma once

void InstallStreamingLogSink();
