/*
 * Formats each log call into one line and appends it to the log file. The file is opened and
 * closed on every call while one process-wide mutex is held, so lines from this process's threads
 * do not interleave. ostrylog only gathers its variadic arguments and hands them to
 * ostrylog_valist, which does the work.
 */
#include "ostrylog.h"

#include <fcntl.h>
#include <libgen.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_lock;

// Into a buffer of the caller's: logging allocates nothing, so it works, and throws nothing
// through its C interface, when the host is out of memory.
const char* LogPath(char (&path)[PATH_MAX]) {
    if (const char* named = std::getenv("OSTRYLOG_FILE"); named && *named) return named;
    char exe[PATH_MAX];
    // readlink does not terminate what it writes, so one byte is kept free for the terminator; a
    // failure falls back to "ostrylog.log" in the working directory.
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) return "ostrylog.log";
    exe[length] = '\0';
    int written = std::snprintf(path, sizeof path, "%s/ostrylog.log", dirname(exe));
    return written > 0 && size_t(written) < sizeof path ? path : "ostrylog.log";
}

}  // namespace

extern "C" void ostrylog_valist(const char* module, int level, const char* source, int line, const char* function,
                                const char* format, va_list args) {
    char message[2048];
    std::vsnprintf(message, sizeof message, format ? format : "", args);
    size_t length = std::strlen(message);
    // The message is cut at 2047 characters. One trailing newline is dropped because the line
    // format adds its own.
    if (length > 0 && message[length - 1] == '\n') message[length - 1] = '\0';
    std::lock_guard guard(g_lock);
    char path[PATH_MAX];
    int fd = open(LogPath(path), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    char text[2400];
    int written = std::snprintf(text, sizeof text, "%s %d %s:%d %s: %s\n", module ? module : "", level,
                                source ? source : "", line, function ? function : "", message);
    if (written > 0) {
        // snprintf returns the length the whole line would have had, so the write is clamped to
        // what text actually holds.
        ssize_t ignored = write(fd, text, std::min<size_t>(size_t(written), sizeof text - 1));
        (void)ignored;
    }
    close(fd);
}

extern "C" void ostrylog(const char* module, int level, const char* source, int line, const char* function,
                         const char* format, ...) {
    va_list args;
    va_start(args, format);
    ostrylog_valist(module, level, source, line, function, format, args);
    va_end(args);
}
