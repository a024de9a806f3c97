// Starts the device emulator (tests/peers/devsim) as a child process and drives it over its
// control channel. One instance owns one process: the destructor stops it, so a failing test
// leaves nothing behind; the process also ends by itself when this process dies, because it
// watches the pipe on its standard input.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct EmulatedDevicePorts {
    uint16_t port = 0;       // the device's first port (probe and login)
    uint16_t loginPort = 0;  // the port the probe names; 0 when the profile has no probe
    std::string serial;
};

class DeviceEmulator {
public:
    struct Options {
        std::string profile;  // JSON profile file; empty for the default IP camera
        int devices = 1;
        std::string host = "127.0.0.1";  // the loopback address it listens on
    };

    // Starts the process and waits for the line that names its ports; throws
    // std::runtime_error when it cannot be started or does not report in time.
    explicit DeviceEmulator(const Options& options);
    DeviceEmulator() : DeviceEmulator(Options{}) {}
    ~DeviceEmulator();

    DeviceEmulator(const DeviceEmulator&) = delete;
    DeviceEmulator& operator=(const DeviceEmulator&) = delete;

    const std::vector<EmulatedDevicePorts>& Devices() const { return devices_; }
    uint16_t Port(int device = 0) const { return devices_.at(device).port; }
    uint16_t LoginPort(int device = 0) const { return devices_.at(device).loginPort; }
    uint16_t ControlPort() const { return controlPort_; }
    const std::string& Host() const { return host_; }
    pid_t Pid() const { return pid_; }

    // Sends one command ({"cmd": name, ...args}) and returns the reply as it is.
    Json::Value Command(const std::string& name, const Json::Value& args = Json::Value());
    // The same, but a reply without "ok": true throws std::runtime_error with its text.
    Json::Value Call(const std::string& name, const Json::Value& args = Json::Value());

    // Clears every answer, fault, record and connection of all devices.
    void Reset() { Call("reset"); }

    // The recorded messages without the session's keep-alives, which the library sends on its
    // own schedule: what a test itself caused, counted the same way before and after its step.
    Json::Value RecordedRequests();

private:
    void Stop();
    std::string ReadLine(int fd, std::string& buffer, int timeoutMs);

    pid_t pid_ = -1;
    int stdinFd_ = -1;   // our end of the child's standard input
    int stdoutFd_ = -1;  // our end of the child's standard output
    int controlFd_ = -1;
    uint16_t controlPort_ = 0;
    std::string host_;
    std::string stdoutBuffer_;
    std::string controlBuffer_;
    std::vector<EmulatedDevicePorts> devices_;
};

// The emulator shared by all tests of one test executable, started on first use.
DeviceEmulator& SharedDeviceEmulator();

}  // namespace testsupport
