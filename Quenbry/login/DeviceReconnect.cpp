// The reconnection login: once a logged-in device's connection has come back by itself, the
// check thread logs in again one non-waiting step a second, and the host hears of it.
#include <algorithm>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "login/LoginService.h"
#include "core/ModuleContext.h"
#include "login/LoginLink.h"
#include "login/LoginMachine.h"
#include "Net/TcpSocket.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kLogReconnectTimeout = 0x90010014;

// The steps of ReconnectLoginStep.
constexpr uint32_t kReloginSend = 0;
// Steps 1 and 2 wait for the first stage's answer and then the second's.
constexpr uint32_t kReloginWaitFirst = 1;
constexpr uint32_t kReloginWaitSecond = 2;

}  // namespace

int32_t CLoginService::StartRelogin(CDevice* device) {
    // Returns 0, leaving the step at send, when the device is no longer listed, has no connection,
    // or the machine's first step is not a packet.
    if (!m_registry.IsListed(device) || !device->MainConnection()) return 0;
    CTcpSocket* socket = device->MainConnection();
    LoginMachineSetup setup;
    setup.userName = device->UserName();
    setup.password = device->Password();
    setup.requireDigest = true;
    auto& machine = device->ReloginMachine();
    // Stored on the device so that CheckRelogin continues the same login.
    machine = std::make_unique<CLoginMachine>(std::move(setup));
    const char* localIp = socket->GetLocalIp();
    const LoginStep step = machine->Start(localIp ? localIp : "");
    if (step.kind != LoginStep::Send) return 0;
    SendLoginStep(socket, step);
    // The wait in CheckRelogin counts from this tick.
    reloginSendTick = CDeviceFunMdl::Now();
    return 1;
}

// Returns -1 to start the login again, 0 to keep waiting, and 1 when a stage has passed.
int32_t CLoginService::CheckRelogin(CDevice* device) {
    auto& machine = device->ReloginMachine();
    if (!m_registry.IsListed(device) || !device->MainConnection() || !machine) return -1;
    CTcpSocket* socket = device->MainConnection();
    const LoginStage stage = machine->Stage();
    char answer[kLoginAnswerCapacity] = {};
    const int32_t length = TakeLoginAnswer(socket, 0, answer, kLoginAnswerCapacity - 1);
    if (length == kLoginAnswerNotYet) {
        // Within the answer wait, a missing answer just waits another round.
        if (CDeviceFunMdl::Now() - reloginSendTick.load() < static_cast<uint32_t>(m_network.AnswerWaitMs())) {
            SDK_LOG(kLogInfo, 0, "[%d]login answer of stage %d not received\n", 1, static_cast<int32_t>(stage));
            return 0;
        }
        SDK_LOG(kLogError, kLogReconnectTimeout, "Reconnect device timeout(%d)", m_network.AnswerWaitMs());
        // The heartbeat reconnects the dropped connection later, and the login starts again.
        socket->Disconnect();
        device->SetReloginPending(false);
        return -1;
    }
    // A lost answer restarts from the send step.
    if (length == kLoginAnswerLost) return -1;
    const LoginStep next = machine->Answer(answer, static_cast<uint32_t>(length));
    if (next.kind == LoginStep::Failed) return -1;
    if (next.kind == LoginStep::Send) {
        // The first stage's session id stays the device's.
        device->SetSessionId(machine->SessionId());
        // The challenge is also kept before the digest packet goes out.
        device->SetLoginChallenge(machine->Challenge());
        SendLoginStep(socket, next);
        reloginSendTick = CDeviceFunMdl::Now();
        return 1;
    }
    // Any step that is neither a failure nor a send reaches here, and the outcome rests on arming
    // the keep-alive; without a context the request id is 1.
    return ArmKeepAlive(socket, device->SessionId(), m_context ? m_context->NextRequestId() : 1) ? 1 : -1;
}

void CLoginService::ReconnectLoginStep(CDevice* device) {
    const uint32_t step = device->ReconnectLoginStep();
    // Defaults to the send step, so every error path and a finished login leave the device to
    // start from scratch next time.
    uint32_t next = kReloginSend;
    switch (step) {
    case kReloginSend:
        if (StartRelogin(device)) {
            next = kReloginWaitFirst;
        } else {
            SDK_LOG(kLogInfo, 0, "[%d]first send error\n", 0);
        }
        break;
    case kReloginWaitFirst:
    case kReloginWaitSecond: {
        const int32_t checked = CheckRelogin(device);
        if (checked < 0) {
            SDK_LOG(kLogInfo, 0, "[%u]login answer error, starting again\n", step);
        } else if (checked == 0) {
            // No answer yet within the wait, so the device stays on the same step.
            next = step;
        } else if (step == kReloginWaitFirst) {
            next = kReloginWaitSecond;
        } else {
            SDK_LOG(kLogInfo, 0, "[%d]reconnection done\n", 3);
            // The host's state callback hears 1 for the restored device.
            if (device->StateCallback())
                device->StateCallback()(device, nullptr, 1, device->Address().c_str(), device->Port(), 0,
                                        device->CallbackUserValue());
            device->SetReloginPending(false);
        }
        break;
    }
    default:
        break;
    }
    device->SetReconnectLoginStep(next);
}
