// Errors and names of the decoder library, and the outside log it writes them to when the host
// ships the log library beside its executable.
#pragma once

#include <cstdint>

namespace vidrak {

// The name text of a result code ("unknown error code" for any other value).
const char* GetErrorName(int32_t code);

constexpr int kLogError = 4;
constexpr int kLogWarning = 3;

using LogFunction = void (*)(const char* module, int level, const char* source, int line, const char* function,
                            const char* format, ...);
// The log library's entry point, or null when the host ships none.
LogFunction BoundLog();

}  // namespace vidrak

// One message to the log library, when it is bound; nothing otherwise.
#define VIDRAK_LOG(level, source, function, ...)                                        \
    do {                                                                                 \
        if (::vidrak::LogFunction log_ = ::vidrak::BoundLog())                           \
            log_("VIDRAK", level, source, __LINE__, function, __VA_ARGS__);              \
    } while (0)
