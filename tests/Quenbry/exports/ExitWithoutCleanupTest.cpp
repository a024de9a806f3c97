// A host that leaves without QB_Cleanup: run as a child process against the emulator, it must
// end with status 0 and print nothing on stderr (no "terminate called", no sanitizer report),
// whether it only started the library, is logged in, or has a call waiting on the device.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/EmulatorTest.h"

namespace {

struct HostRun {
    int status = -1;
    std::string errors;
};

// Runs the host with `args`; `whileRunning` is called once it runs, and its standard input is
// closed after that. A host that has not ended within a minute is killed (status -1).
template <typename Action>
HostRun RunHost(const std::vector<std::string>& args, Action&& whileRunning) {
    int in[2], err[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
    std::vector<std::string> argv{EXIT_HOST_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(err[1], 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(err[1]);
    whileRunning();
    ::close(in[1]);

    HostRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{err[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        char chunk[4096];
        const ssize_t n = ::read(err[0], chunk, sizeof chunk);
        if (n <= 0) break;
        run.errors.append(chunk, static_cast<size_t>(n));
    }
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ExitWithoutCleanupTest : public testsupport::EmulatorTest {};

TEST_F(ExitWithoutCleanupTest, HostLeavingWithoutCleanupEndsQuietly) {
    const std::string port = std::to_string(Emulator().Port());
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    for (const Case& c : {Case{"started only", {}}, Case{"logged in", {port}}}) {
        SCOPED_TRACE(c.what);
        const HostRun run = RunHost(c.args, [] {});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
    }
}

TEST_F(ExitWithoutCleanupTest, HostLeavingWhileACallWaitsOnTheDeviceEndsQuietly) {
    Json::Value silent;
    silent["method"] = "configManager.listMethod";
    silent["mode"] = "none";
    Emulator().Call("set_answer", silent);
    const HostRun run = RunHost({std::to_string(Emulator().Port()), "busy"}, [&] {
        Json::Value wait;
        wait["method"] = "configManager.listMethod";
        wait["timeout_ms"] = 20000;
        EXPECT_TRUE(Emulator().Command("wait", wait)["ok"].asBool());
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
}

}  // namespace
