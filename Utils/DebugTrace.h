// One line of debug output, stamped with local time and the thread id.
#pragma once

#include <cstdint>

// Writes "YYYY-MM-DD hh:mm:ss.mmm(thread) message". There is no debugger output channel here:
// the text goes into the SDK's log at the debug level (nothing until the host opens the log).
// The message is cut at 1,023 characters.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t ReturnOne();
