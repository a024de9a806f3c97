/*
 * Runs the Python device emulator as a child process and exchanges line-delimited JSON with it.
 * The constructor spawns it with pipes on its standard input and output, reads one JSON line
 * naming the control port and each device's ports, then connects to the control port over TCP.
 * Command writes one JSON line there and reads one line back, and Call adds the "ok" check. Stop
 * closes the control socket and the stdin pipe, which --exit-on-stdin-eof turns into the child's
 * exit, then waits a bounded time before killing it. Each channel keeps its own read buffer,
 * because one read may fetch more than a line.
 */
#include "support/DeviceEmulator.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {
namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr int kStartTimeoutMs = 10000;
constexpr int kReplyTimeoutMs = 30000;  // a "wait" command may itself wait seconds
constexpr int kStopTimeoutMs = 3000;

std::runtime_error Error(const std::string& what) {
    return std::runtime_error("device emulator: " + what);
}

// errno is read here, so this must be built before any other call can change it.
std::runtime_error SystemError(const std::string& what) {
    return Error(what + ": " + std::strerror(errno));
}

// fd is reset to -1, so a second call does nothing.
void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

Json::Value ParseJson(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        throw Error("not JSON: " + text);
    return value;
}

// Empty indentation writes the value on one line, so the newline that Command appends ends the
// command.
std::string OneLine(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// Waits until the child has exited, at most timeoutMs; true when it has been reaped.
bool WaitForExit(pid_t pid, int timeoutMs) {
    // A pidfd becomes readable when the process exits. If pidfd_open fails, there is no wait, and
    // the WNOHANG check succeeds only for a child that has already exited.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        ::poll(&p, 1, timeoutMs);
        ::close(pidfd);
    }
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// Initialises and destroys the file actions around their use. Copying is deleted so they are never
// destroyed twice.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace

DeviceEmulator::DeviceEmulator(const Options& options) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe ends out of other programs. dup2 in the child clears the flag on
    // the target descriptor, so the child still gets its stdin and stdout.
    if (::pipe2(in, O_CLOEXEC) != 0)
        throw SystemError("pipe");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw SystemError("pipe");
    }
    stdinFd_ = in[1];
    stdoutFd_ = out[0];

    SpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), out[1], STDOUT_FILENO);
    // Everything above stderr is closed in the child, while stderr stays shared so its output is
    // seen.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);

    host_ = options.host;
    std::vector<std::string> args = {kPython, "-m", "devsim", "--exit-on-stdin-eof",
                                     "--devices", std::to_string(options.devices), "--host", options.host};
    if (!options.profile.empty()) {
        args.push_back("--profile");
        args.push_back(options.profile);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The package is found through PYTHONPATH; everything else of our environment is kept.
    std::vector<std::string> env;
    // Any inherited PYTHONPATH is dropped and replaced, not extended, so the package directory is
    // the only one searched.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PYTHONPATH=", 11) != 0)
            env.emplace_back(*e);
    env.push_back(std::string("PYTHONPATH=") + DEVSIM_PACKAGE_DIR);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // posix_spawn returns its error number rather than setting errno, hence the assignment before
    // SystemError.
    int rc = ::posix_spawn(&pid_, kPython, actions.get(), nullptr, argv.data(), envp.data());
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        CloseFd(stdinFd_);
        CloseFd(stdoutFd_);
        errno = rc;
        throw SystemError(std::string("cannot start ") + kPython);
    }

    // A constructor that throws never runs the destructor, so Stop is called here to end the child
    // before the exception is rethrown.
    try {
        Json::Value info = ParseJson(ReadLine(stdoutFd_, stdoutBuffer_, kStartTimeoutMs));
        controlPort_ = static_cast<uint16_t>(info["control"].asUInt());
        for (const auto& d : info["devices"]) {
            EmulatedDevicePorts ports;
            ports.port = static_cast<uint16_t>(d["port"].asUInt());
            // A null login_port, meaning the profile has no probe, is stored as 0.
            ports.loginPort = d["login_port"].isNull() ? 0 : static_cast<uint16_t>(d["login_port"].asUInt());
            ports.serial = d["serial"].asString();
            devices_.push_back(ports);
        }

        controlFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (controlFd_ < 0)
            throw SystemError("socket");
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(controlPort_);
        // The host must be an IPv4 literal; a name is refused here.
        if (::inet_pton(AF_INET, options.host.c_str(), &addr.sin_addr) != 1)
            throw std::runtime_error("not an IPv4 address: " + options.host);
        if (::connect(controlFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw SystemError("connect to the control port");
    } catch (...) {
        Stop();
        throw;
    }
}

DeviceEmulator::~DeviceEmulator() { Stop(); }

// Safe to repeat, because every field is reset. Both constructor failure and the destructor use
// it.
void DeviceEmulator::Stop() {
    CloseFd(controlFd_);
    CloseFd(stdinFd_);  // the emulator ends when its standard input closes
    if (pid_ > 0) {
        // The child gets 3 s to exit on its own before SIGKILL and a blocking waitpid reap it.
        if (!WaitForExit(pid_, kStopTimeoutMs)) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    CloseFd(stdoutFd_);
}

// Returns the next line without its newline and leaves any bytes after it in buffer for the next
// call. For example, with "a\nb" buffered it returns "a" and keeps "b". An interrupted poll
// restarts with the full timeout. A timeout, a poll error or end of file throws.
std::string DeviceEmulator::ReadLine(int fd, std::string& buffer, int timeoutMs) {
    for (;;) {
        auto nl = buffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return line;
        }
        pollfd p{fd, POLLIN, 0};
        int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Error(n == 0 ? "no answer in time" : "poll failed");
        char chunk[4096];
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw Error("the emulator closed its end");
        buffer.append(chunk, static_cast<size_t>(got));
    }
}

Json::Value DeviceEmulator::Command(const std::string& name, const Json::Value& args) {
    // A non-object args, such as the default null, becomes an empty object. Then "cmd" overrides
    // any key of the same name.
    Json::Value cmd = args.isObject() ? args : Json::Value(Json::objectValue);
    cmd["cmd"] = name;
    std::string line = OneLine(cmd) + "\n";
    size_t sent = 0;
    while (sent < line.size()) {
        // send may write only part of the line, so the loop resumes from the offset. MSG_NOSIGNAL
        // turns a vanished emulator into an error instead of SIGPIPE.
        ssize_t n = ::send(controlFd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw SystemError("control send");
        sent += static_cast<size_t>(n);
    }
    return ParseJson(ReadLine(controlFd_, controlBuffer_, kReplyTimeoutMs));
}

Json::Value DeviceEmulator::Call(const std::string& name, const Json::Value& args) {
    Json::Value reply = Command(name, args);
    if (!reply["ok"].asBool())
        throw Error(name + ": " + reply["error"].asString());
    return reply;
}

Json::Value DeviceEmulator::RecordedRequests() {
    Json::Value requests(Json::arrayValue);
    const Json::Value record = Call("record");
    for (const Json::Value& message : record["messages"])
        if (message["method"] != "global.keepAlive") requests.append(message);
    return requests;
}

DeviceEmulator& SharedDeviceEmulator() {
    // A function-local static is built on first use; if its constructor throws, the next call
    // tries again. It is destroyed at exit, which stops the process.
    static DeviceEmulator emulator;
    return emulator;
}

}  // namespace testsupport
