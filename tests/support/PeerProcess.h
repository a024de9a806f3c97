// Starts a Python test peer (tests/peers/...) as a child process that reports "PORT <n>" on its
// standard output; the peer ends when its standard input closes, so it never outlives the test.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class PeerProcess {
public:
    // script: relative to tests/peers. Throws std::runtime_error when the peer does not report.
    PeerProcess(const std::string& script, const std::vector<std::string>& args, int startTimeoutMs = 20000);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    uint16_t Port() const { return port_; }
    // The next output line, or "" when none came within the time.
    std::string ReadLine(int timeoutMs);
    // Every line that has arrived so far without waiting.
    std::vector<std::string> TakeLines();

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    uint16_t port_ = 0;
    std::string buffer_;
};

}  // namespace testsupport
