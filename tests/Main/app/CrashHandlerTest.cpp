// Crash handling in a child process: the dump beside the executable, its mode and content, and
// the exit codes.
#include "app/CrashHandler.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string DumpPath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    EXPECT_GT(n, 0);
    return std::string(path, n > 0 ? static_cast<size_t>(n) : 0) + ".dmp";
}

// Runs body in a child; its wait status. The child starts from the system's default action for
// every fatal signal, as a freshly started tool does: a test that ran the tool earlier in this
// process left its handler installed, and a fork inherits it.
int RunChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) signal(sig, SIG_DFL);
        body();
        _exit(77);  // the body was to crash
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// All cases share the one dump path beside the test executable, so they run in one test: the
// test runner starts tests in parallel processes.
TEST(CrashHandler, DumpBesideTheExecutableAndExitCodes) {
    const std::string dumpPath = DumpPath();
    unlink(dumpPath.c_str());

    struct Case {
        int sig;
        const char* name;
    };
    for (const Case c : {Case{SIGSEGV, "SIGSEGV"}, Case{SIGBUS, "SIGBUS"}, Case{SIGILL, "SIGILL"},
                         Case{SIGFPE, "SIGFPE"}, Case{SIGABRT, "SIGABRT"}}) {
        SCOPED_TRACE(c.name);
        // A dump of an earlier crash, readable by all, is replaced and made private.
        {
            std::ofstream old(dumpPath);
            old << "old dump that is much longer than anything the handler writes................";
        }
        chmod(dumpPath.c_str(), 0644);
        const int status = RunChild([&] {
            InstallCrashHandler(true);
            raise(c.sig);
        });
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 1);
        struct stat st {};
        ASSERT_EQ(stat(dumpPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        const std::string dump = ReadFile(dumpPath);
        EXPECT_NE(dump.find(std::string("(") + c.name + ")"), std::string::npos) << dump;
        EXPECT_EQ(dump.find("old dump"), std::string::npos);
        const size_t trace = dump.find("backtrace:\n");
        ASSERT_NE(trace, std::string::npos) << dump;
        // Frames as "object(symbol+offset) [address]" lines.
        EXPECT_NE(dump.find("[0x", trace), std::string::npos) << dump;
    }

    {
        SCOPED_TRACE("another thread");
        unlink(dumpPath.c_str());
        const int status = RunChild([] {
            InstallCrashHandler(true);
            std::thread([] { raise(SIGSEGV); }).join();
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(ReadFile(dumpPath).find("SIGSEGV"), std::string::npos);
    }
    {
        SCOPED_TRACE("crash inside the handler");
        const int status = RunChild([] {
            InstallCrashHandler(true);
            SetCrashHandlerHookForTest([] { raise(SIGBUS); });
            raise(SIGSEGV);
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 23);
    }
    {
        SCOPED_TRACE("without the top-level filter nothing is installed");
        unlink(dumpPath.c_str());
        const int status = RunChild([] {
            EXPECT_EQ(InstallCrashHandler(false), 0);
            raise(SIGABRT);
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
        EXPECT_NE(access(dumpPath.c_str(), F_OK), 0);
    }
    unlink(dumpPath.c_str());
}

// A stack overflow leaves the crashing thread no stack to run the handler on: every thread the
// tool starts brings its own alternate one. The child runs without the sanitizer's alternate
// stacks, which would otherwise stand in for the tool's own.
TEST(CrashHandler, StackOverflowOnAWorkerThreadWritesTheDump) {
    const std::string child = CRASH_CHILD;
    const std::string dumpPath = child + ".dmp";
    unlink(dumpPath.c_str());
    const pid_t pid = fork();
    if (pid == 0) {
        char options[] = "ASAN_OPTIONS=use_sigaltstack=0:detect_leaks=0";
        char* const env[] = {options, nullptr};
        char* const argv[] = {const_cast<char*>(child.c_str()), nullptr};
        execve(child.c_str(), argv, env);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    struct stat st {};
    ASSERT_EQ(stat(dumpPath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_NE(ReadFile(dumpPath).find("(SIGSEGV)"), std::string::npos);
    unlink(dumpPath.c_str());
}

}  // namespace
