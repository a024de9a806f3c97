// QB_StartLogin: the login advanced one non-waiting step at a time by the module's login thread,
// and reported through the host's result callback.
#include <algorithm>
#include <cstring>
#include <memory>

#include "device/Device.h"
#include "login/LoginLink.h"
#include "login/LoginMachine.h"
#include "device/DeviceFunMdl.h"
#include "login/LoginService.h"
#include "exports/LastError.h"
#include "core/ModuleContext.h"
#include "Net/IocpEngine.h"
#include "Net/TcpSocket.h"
#include "alarm/ReqAlarmSlots.h"
#include "magicBox/ReqMagicBoxGetDeviceClass.h"
#include "magicBox/ReqMagicBoxGetDeviceType.h"
#include "SdkLog.h"

namespace {

// Reported in every result's nTypeRecordSize, whatever the outcome.
constexpr int32_t kTypeRecordSize = 68;
constexpr int32_t kAsyncErrorNotConnected = QB_LOGIN_ERROR_NOT_CONNECTED;
constexpr int32_t kAsyncErrorNoAnswer = QB_LOGIN_ERROR_NO_ANSWER;
// Recorded when a query packet or keep-alive packet cannot be encoded.
constexpr int32_t kAsyncErrorNoQuery = -1;

}  // namespace

LoginHandle CLoginService::StartLogin(const QB_StartLoginParam* input, const int32_t* second) {
    // The second count must be positive, and the parameter block must carry a nonzero size.
    if (!input || input->dwSize == 0 || !second || *second <= 0) {
        SetSdkLastError(QB_ERROR_INVALID_PARAM);
        return nullptr;
    }
    QB_StartLoginParam param{};
    param.dwSize = sizeof(param);
    ParamConvertStartLoginParam(input, &param);
    QB_DeviceLoginResult empty{};
    empty.dwSize = sizeof(empty);

    // A unique_ptr holds the connection so the early returns below destroy it; it is released only
    // once the device exists and holds it.
    auto socket = std::make_unique<CTcpSocket>(NextConnectionId());
    if (socket->SetRecvBuffer(m_network.RecvBufferSize()) != 1) {
        SetSdkLastError(QB_ERROR_CREATE_FAILED);
        return nullptr;
    }
    if (socket->CreateIoContext() != 1) {
        SetSdkLastError(QB_ERROR_CONNECT_FAILED);
        return nullptr;
    }
    CTcpSocket* connection = socket.get();
    // Built with an empty result and session id 0; step 3 sets the session id later, and the
    // outcome is gathered in the pending entry's record.
    auto* device = new (std::nothrow) CDevice(&empty, connection, param.szAddress, param.nPort, param.szUserName,
                                              param.szPassword, 0, &CDeviceFunMdl::OnDeviceDisconnect,
                                              &CDeviceFunMdl::OnReleaseRequest, &m_module);
    if (!device) {
        SetSdkLastError(QB_ERROR_CREATE_FAILED);
        return nullptr;
    }
    socket.release();

    PendingLogin entry;
    entry.handle = m_registry.NewLoginHandle();
    entry.disconnectCallback = param.pfnDisconnect;
    entry.disconnectUser = param.pDisconnectUser;
    // Kept for the result callback and cut to 127 characters; a null address gives an empty
    // string.
    entry.address = param.szAddress ? std::string(param.szAddress).substr(0, 127) : std::string();
    entry.port = param.nPort;
    entry.device = device;
    entry.resultCallback = param.pfnResult;
    entry.resultUser = param.pResultUser;
    entry.autoReconnect = param.bAutoReconnect;
    const LoginHandle handle = entry.handle;
    {
        CCriticalSectionLockGuard guard(&m_asyncLoginLock);
        m_pending.push_back(std::move(entry));
    }
    // Wakes the login thread. The handle is returned at once, and the outcome arrives only through
    // the result callback.
    OsSetEvent(&m_loginAdded);
    return handle;
}

// Advances one pending login by at most one step without waiting. Returns -1 to keep it pending, 1
// when it has finished and the record decides success or error, and 0 when it has finished as a
// failure with no error number.
int32_t CLoginService::ContinueLogin(PendingLogin& entry) {
    CDevice* device = entry.device;
    CTcpSocket* socket = device->MainConnection();
    const uint32_t now = CDeviceFunMdl::Now();
    // Unsigned subtraction keeps the elapsed time correct across tick wraparound.
    const uint32_t elapsed = now - entry.stepTick;
    uint32_t& step = entry.step;

    if (step == 0) {
        // The connect is started by the connection's own reconnect path, which never waits.
        socket->SetAddress(device->Address().c_str(), static_cast<uint16_t>(device->Port()));
        // A zero timeout and forced reconnection mean the connect happens inside later Heartbeat
        // calls, not here.
        socket->SetConnectTimeout(0, 0);
        socket->SetAutoReconnect(1);
        entry.stepTick = now;
        step = 1;
    }
    if (step == 1) {
        // Each call lets the reconnect path move the connect forward.
        socket->Heartbeat();
        if (socket->IsConnected()) {
            // The caller's reconnection setting is honoured (it is only forced on while connecting).
            socket->SetAutoReconnect(entry.autoReconnect != 0 ? 1 : 0);
            socket->SetIdleCheck(1);
            // From here on, the connection reports loss, restoration and packets against this
            // device.
            socket->SetCallbacks(OnDeviceConnectionLost, OnDeviceConnectionRestored, RoutePacket,
                                 OnDeviceBytesReceived, device);
            step = 2;
            // Returning here leaves the first login packet to the next poll.
            return -1;
        }
        // Measured from when step 0 ran, using a fresh tick rather than the one taken on entry.
        if (CDeviceFunMdl::Now() - entry.stepTick >= kAsyncStepLimitMs) {
            entry.record.loggedIn = 0;
            entry.record.error = kAsyncErrorNotConnected;
            return 1;
        }
        return -1;
    }
    // Past step 1, a dropped connection ends the login with no error number.
    if (!socket->IsConnected()) return 0;

    auto setError = [&](int32_t error) { entry.record.error = error; };
    auto timedOut = [&](bool strictlyMore) {
        // With strictlyMore set, an elapsed time exactly at the limit still waits; without it,
        // that time has already run out. Time counts from the last packet sent.
        if (strictlyMore ? elapsed <= kAsyncStepLimitMs : elapsed < kAsyncStepLimitMs) return -1;
        setError(kAsyncErrorNoAnswer);
        return 1;
    };
    // A step that sent a login packet; 1 (finished, not logged in) when none could be written.
    auto sent = [&](const LoginStep& next) {
        // Any step other than a send finishes the login without success.
        if (next.kind != LoginStep::Send) return 1;
        SendLoginStep(socket, next);
        entry.stepTick = now;
        return -1;
    };
    switch (step) {
    case 2: {
        LoginMachineSetup setup;
        setup.userName = device->UserName();
        setup.password = device->Password();
        setup.requireDigest = true;
        entry.login = std::make_unique<CLoginMachine>(std::move(setup));
        const char* localIp = socket->GetLocalIp();
        // Set before sending, so a failed send still finishes this entry instead of repeating step
        // 2.
        step = 3;
        return sent(entry.login->Start(localIp ? localIp : ""));
    }
    case 3: {
        const LoginStage stage = entry.login->Stage();
        char answer[kLoginAnswerCapacity] = {};
        // Reads one byte less than the buffer so the answer stays terminated.
        const int32_t length = TakeLoginAnswer(socket, 0, answer, kLoginAnswerCapacity - 1);
        // The second stage's time is up only after the limit has passed.
        // A connection lost meanwhile wakes the step without an answer: the step's time
        // still decides, as before.
        if (length == kLoginAnswerNotYet || length == kLoginAnswerLost) return timedOut(stage == kLoginStageSecond);
        const LoginStep next = entry.login->Answer(answer, static_cast<uint32_t>(std::max(length, 0)));
        if (next.kind == LoginStep::LoggedIn) {
            step = 4;
            return -1;
        }
        if (next.kind == LoginStep::Failed) {
            SDK_LOG(kLogInfo, 0, "[%d]login stage %d failed (%d)\n", 3, static_cast<int32_t>(stage),
                    static_cast<int32_t>(next.failure));
            // A first stage that goes wrong fails the login without a number; a refusal of the
            // second gives the device's number.
            if (stage == kLoginStageFirst) return 0;
            // Other second-stage failures finish with whatever error the record already holds.
            if (next.failure == LoginFailure::Refused) setError(next.loginError);
            return 1;
        }
        // The first stage asked for the digest: its session id stays the device's.
        device->SetSessionId(entry.login->SessionId());
        device->SetLoginChallenge(entry.login->Challenge());
        return sent(next);
    }
    case 4:
    case 6:
    case 8:
    case 10: {
        // Each even step sends one query, in the order device class, device type, alarm inputs,
        // alarm outputs; the odd step after it reads the answer.
        std::unique_ptr<CReqBase> query;
        if (step == 4) query = std::make_unique<CReqMagicBoxGetDeviceClass>();
        else if (step == 6) query = std::make_unique<CReqMagicBoxGetDeviceType>();
        else if (step == 8) query = std::make_unique<CReqAlarmGetInSlots>();
        else query = std::make_unique<CReqAlarmGetOutSlots>();
        // Without a module context, the step number serves as the request id.
        const uint32_t requestId = m_context ? m_context->NextRequestId() : step;
        query->SetEnvelope({device->SessionId(), requestId, 0});
        uint32_t length = 0;
        std::unique_ptr<char[]> packet;
        if (step == 4) packet = static_cast<CReqMagicBoxGetDeviceClass*>(query.get())->EncodePacket(length);
        else if (step == 6) packet = static_cast<CReqMagicBoxGetDeviceType*>(query.get())->EncodePacket(length);
        else packet = static_cast<CReqAlarmSlotsBase*>(query.get())->EncodePacket(length);
        if (!packet) {
            setError(kAsyncErrorNoQuery);
            return 1;
        }
        // Registered before sending, so the answer is routed to the login event that
        // TakeLoginAnswer waits on.
        socket->Receiver().ExpectLoginAnswer(requestId);
        socket->Send(packet.get(), static_cast<int32_t>(length));
        // Kept so that the next step parses the answer with the same request object.
        entry.query = std::move(query);
        entry.stepTick = now;
        ++step;
        return -1;
    }
    case 5:
    case 7:
    case 9:
    case 11: {
        char answer[kLoginAnswerCapacity] = {};
        const int32_t length = TakeLoginAnswer(socket, 0, answer, kLoginAnswerCapacity - 1);
        if (length == kLoginAnswerNotYet || length == kLoginAnswerLost) return timedOut(false);
        entry.query->Parse(answer, static_cast<uint32_t>(std::max(length, 0)));
        AsyncLoginRecord& record = entry.record;
        if (step == 5) {
            record.deviceClass = static_cast<CReqMagicBoxGetDeviceClass*>(entry.query.get())->DeviceClass();
        } else if (step == 7) {
            const std::string type = static_cast<CReqMagicBoxGetDeviceType*>(entry.query.get())->GetResult();
            // Cleared first and copied one byte short, so the stored type is always terminated.
            std::memset(record.deviceType, 0, sizeof(record.deviceType));
            std::strncpy(record.deviceType, type.c_str(), sizeof(record.deviceType) - 1);
        } else if (step == 9) {
            record.alarmInputs = static_cast<uint32_t>(static_cast<CReqAlarmGetInSlots*>(entry.query.get())->InputCount());
        } else {
            record.alarmOutputs =
                static_cast<uint32_t>(static_cast<CReqAlarmGetOutSlots*>(entry.query.get())->OutputCount());
        }
        // Moves on to the next query step, or to step 12 after the alarm outputs.
        ++step;
        return -1;
    }
    case 12: {
        // This step's time runs from the query sent at step 10, because step 11 does not reset the
        // tick.
        if (!ArmKeepAlive(socket, device->SessionId(), m_context ? m_context->NextRequestId() : 12)) {
            // Tried again on the next call, until the step's time is up.
            setError(kAsyncErrorNoQuery);
            // Once the limit passes, timedOut replaces this error with the no-answer error.
            return timedOut(false);
        }
        entry.record.loggedIn = 1;
        entry.record.error = 0;
        return 1;
    }
    default:
        return 0;
    }
}

void CLoginService::PollAsyncLogins() {
    // The lock is held across every step and every result callback, so StartLogin and StopLogin
    // wait while a callback runs.
    CCriticalSectionLockGuard guard(&m_asyncLoginLock);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // Entries without a device are passed over and stay in the list.
        if (!it->device) {
            ++it;
            continue;
        }
        const int32_t r = ContinueLogin(*it);
        if (r == -1) {
            ++it;
            continue;
        }
        // Moved out before erasing, so the callback and cleanup below can still use it.
        PendingLogin entry = std::move(*it);
        it = m_pending.erase(it);
        QB_DeviceLoginResult result{};
        result.dwSize = sizeof(result);
        result.nTypeRecordSize = kTypeRecordSize;
        const AsyncLoginRecord& record = entry.record;
        // A 0 from ContinueLogin and a finished record without the logged-in flag both count as
        // failure; only r == 1 copies the record's error.
        const bool loggedIn = r == 1 && record.loggedIn != 0;
        if (loggedIn) {
            std::memcpy(result.szDeviceType, record.deviceType,
                        strnlen(record.deviceType, sizeof(result.szDeviceType) - 1));
            result.nDeviceClass = record.deviceClass;
            result.nAlarmInputs = static_cast<int32_t>(record.alarmInputs);
            result.nAlarmOutputs = static_cast<int32_t>(record.alarmOutputs);
        } else if (r == 1) {
            result.nError = record.error;
        }
        // The device is listed before the host hears of the success, so that the handle the
        // callback reports works at once from any thread. The list takes its own reference
        // (lock order: pending list, then device list).
        if (loggedIn) m_registry.AddDevice(entry.device, entry.handle, entry.disconnectCallback, entry.disconnectUser);
        if (entry.resultCallback)
            entry.resultCallback(entry.handle, entry.address.c_str(), entry.port, loggedIn ? 1 : 0, &result,
                                 entry.resultUser);
        // A failed login's connection is closed. A listed device keeps its own reference, so this
        // Release only drops the pending entry's reference.
        if (!loggedIn) entry.device->Close();
        entry.device->Release();
    }
}
