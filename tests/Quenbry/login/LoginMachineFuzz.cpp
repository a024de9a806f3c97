/*
 * Runs one byte string through the login machine as if those bytes were the device's answers. It
 * aborts the process when a rule that must hold for any input breaks, so a fuzzer or a test sees a
 * crash. In the first byte, a clear bit 0 sets a password, bit 1 turns on the probe and bit 2
 * requires the digest stage.
 */
#include "Quenbry/login/LoginMachineFuzz.h"

#include <cstdlib>
#include <string>

#include "login/LoginMachine.h"

namespace {

// Uses abort rather than assert, so the rules are still checked in builds without assertions.
void Require(bool rule) {
    if (!rule) std::abort();
}

}  // namespace

void RunLoginMachine(const uint8_t* data, size_t size) {
    if (size == 0) return;
    LoginMachineSetup setup;
    setup.userName = "admin";
    if ((data[0] & 1) == 0) setup.password = "secret";
    setup.probe = (data[0] & 2) != 0;
    setup.requireDigest = (data[0] & 4) != 0;
    CLoginMachine machine(setup);
    LoginStep step = machine.Start("127.0.0.1");
    size_t at = 1;
    int sends = 0;
    while (step.kind == LoginStep::Send || step.kind == LoginStep::Redirect) {
        if (step.kind == LoginStep::Redirect) {
            Require(machine.Stage() == kLoginStageProbe);
            step = machine.Reconnected("127.0.0.2");
            continue;
        }
        // Probe, first, second: never more packets than stages, never an empty one.
        Require(++sends <= 3 && !step.packet.empty() && step.answerId == static_cast<uint32_t>(machine.Stage()));
        // When the input runs out while the machine still waits, the run ends without checking the
        // final state.
        if (at >= size) return;
        const size_t wanted = data[at++];
        if (wanted == 0xFF) {
            step = machine.NoAnswer();
            continue;
        }
        // Each length byte counts units of four, clamped to what is left. For example, 10 with 25
        // bytes remaining takes 25, not 40.
        const size_t length = std::min(wanted * 4, size - at);
        const std::string answer(reinterpret_cast<const char*>(data + at), length);
        at += length;
        step = machine.Answer(answer.data(), static_cast<uint32_t>(answer.size()));
    }
    if (step.kind == LoginStep::LoggedIn) {
        Require(step.failure == LoginFailure::None);
        // A stepwise login only ends after the digest stage.
        Require(!setup.requireDigest || machine.Stage() == kLoginStageSecond);
    } else {
        Require(step.kind == LoginStep::Failed && step.failure != LoginFailure::None);
        const LoginFailureReport report = BlockingLoginReport(step);
        Require(report.number != 0 || step.loginError == 0);
    }
    // Once finished, nothing moves it on.
    Require(machine.Answer("{\"result\":true}", 15).kind == LoginStep::Failed);
}
