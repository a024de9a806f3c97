// Log lines of the streaming classes, on standard error.
#pragma once

namespace Tornil::Grenlow {

void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Tornil::Grenlow
