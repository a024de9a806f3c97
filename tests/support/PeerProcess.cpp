/*
 * Runs a Python peer script as a child process joined by two pipes: the test writes to the child's
 * standard input through stdinFd_ and reads its standard output through stdoutFd_. The constructor
 * blocks until the first line, which must be "PORT <n>", and keeps the number. Later lines come
 * through ReadLine, with buffer_ carrying any bytes past the last newline from one call to the
 * next. The destructor closes standard input first, then waits for the child and kills it after 3
 * s.
 */
#include "support/PeerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace testsupport {

PeerProcess::PeerProcess(const std::string& script, const std::vector<std::string>& args, int startTimeoutMs) {
    int in[2], out[2];
    // Both pipes are close-on-exec, but dup2 gives the child plain copies as fd 0 and 1. Every
    // other pipe end closes at exec, so the child sees end of input once the parent closes
    // stdinFd_.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const std::string path = std::string(PEERS_DIR) + "/" + script;
    std::vector<std::string> argv{"/usr/bin/python3", path};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdinFd_ = in[1];
    stdoutFd_ = out[0];
    // When execv fails the child exits with 127 and the pipe reaches end of file, so the empty
    // line ends up in the exception text.
    const std::string first = ReadLine(startTimeoutMs);
    if (first.rfind("PORT ", 0) != 0) {
        throw std::runtime_error("peer " + script + " did not start: '" + first + "'");
    }
    port_ = static_cast<uint16_t>(std::stoi(first.substr(5)));
}

PeerProcess::~PeerProcess() {
    if (stdinFd_ >= 0) ::close(stdinFd_);
    if (pid_ > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        int status = 0;
        // waitpid with WNOHANG returns 0 while the child still runs; the poll with no descriptors
        // below serves as a 10 ms sleep.
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            ::poll(nullptr, 0, 10);
        }
    }
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
}

std::string PeerProcess::ReadLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // A remainder under one millisecond truncates to 0, so ReadLine(0) still makes one poll
        // that does not wait.
        if (left < 0) return {};
        pollfd p{stdoutFd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return {};
        char chunk[4096];
        const ssize_t n = ::read(stdoutFd_, chunk, sizeof chunk);
        if (n <= 0) return {};
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

std::vector<std::string> PeerProcess::TakeLines() {
    std::vector<std::string> lines;
    // An empty output line also comes back as "", so the list ends there too.
    for (std::string line = ReadLine(0); !line.empty(); line = ReadLine(0)) lines.push_back(line);
    return lines;
}

}  // namespace testsupport
