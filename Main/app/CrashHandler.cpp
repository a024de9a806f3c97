#include "app/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kExitCrash = 1;
constexpr int kExitNestedCrash = 23;
constexpr int kMaxFrames = 128;

// Process-wide by nature: the signal handler can reach nothing else.
std::atomic<int> g_entries{0};
std::atomic<void (*)()> g_hook{nullptr};
// The alternate stack; SIGSTKSZ is not a constant in newer C libraries, so take a fixed size
// that is large enough for backtrace() and the symbol lookup.
alignas(16) unsigned char g_altStack[64 * 1024];

void WriteAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, strlen(text)); }

// snprintf is not async-signal-safe; numbers are formatted by hand.
void WriteNumber(int fd, uint64_t value, unsigned base) {
    char digits[32];
    size_t n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0);
    char text[34];
    size_t i = 0;
    if (base == 16) {
        text[i++] = '0';
        text[i++] = 'x';
    }
    while (n > 0) text[i++] = digits[--n];
    WriteAll(fd, text, i);
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

// "<executable>.dmp", or -1 when the executable's path cannot be had or the file not made.
int OpenDumpFile() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 5);
    if (n <= 0) return -1;
    memcpy(path + n, ".dmp", 5);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A dump left by an earlier crash keeps its mode through O_TRUNC; it may hold addresses.
    if (fd >= 0) fchmod(fd, 0600);
    return fd;
}

void WriteDump(int sig, const siginfo_t* info) {
    const int fd = OpenDumpFile();
    if (fd < 0) return;
    if (void (*hook)() = g_hook.load()) hook();
    WriteText(fd, "Gravlin crash\nsignal: ");
    WriteNumber(fd, static_cast<uint64_t>(sig), 10);
    WriteText(fd, " (");
    WriteText(fd, SignalName(sig));
    WriteText(fd, ")\ncode: ");
    WriteNumber(fd, static_cast<uint64_t>(static_cast<uint32_t>(info ? info->si_code : 0)), 10);
    WriteText(fd, "\naddress: ");
    WriteNumber(fd, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), 16);
    WriteText(fd, "\nthread: ");
    WriteNumber(fd, static_cast<uint64_t>(gettid()), 10);
    WriteText(fd, "\nbacktrace:\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

void CrashSignalHandler(int sig, siginfo_t* info, void*) {
    // A crash while a crash is handled: on another thread, or inside this handler (the
    // handler runs with SA_NODEFER, so its own fault comes back here).
    if (g_entries.fetch_add(1) >= 1) _exit(kExitNestedCrash);
    WriteDump(sig, info);
    _exit(kExitCrash);
}

}  // namespace

int InstallCrashHandler(bool useTopLevelFilter) {
    if (!useTopLevelFilter) return 0;
    // backtrace() loads the unwinder on its first call, which allocates: do that now, not in
    // the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = CrashSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
    return 0;
}

void SetCrashHandlerHookForTest(void (*hook)()) { g_hook.store(hook); }
