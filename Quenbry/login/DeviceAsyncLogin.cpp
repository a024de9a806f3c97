// QB_StartLogin: the login advanced one non-waiting step at a time by the module's login thread,
// and reported through the host's result callback.
#include <cstring>
#include <memory>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "exports/LastError.h"
#include "core/Manager.h"
#include "Net/IocpEngine.h"
#include "Net/TcpSocket.h"
#include "alarm/ReqAlarmSlots.h"
#include "global/ReqGlobalKeepAlive.h"
#include "global/ReqGlobalLogin.h"
#include "magicBox/ReqMagicBoxGetDeviceClass.h"
#include "magicBox/ReqMagicBoxGetDeviceType.h"
#include "SdkLog.h"

namespace {

constexpr int32_t kTypeRecordSize = 68;
constexpr int32_t kAsyncErrorNotConnected = 9;
constexpr int32_t kAsyncErrorNoAnswer = 3;
constexpr int32_t kAsyncErrorNoQuery = -1;

AsyncLoginRecord ReadRecord(CDevice* device) {
    AsyncLoginRecord record;
    device->GetInfo(kInfoAsyncLoginRecord, &record);
    return record;
}

void WriteRecord(CDevice* device, const AsyncLoginRecord& record) {
    AsyncLoginRecord copy = record;
    device->SetInfo(kInfoAsyncLoginRecord, &copy);
}

void SetError(CDevice* device, int32_t error) {
    AsyncLoginRecord record = ReadRecord(device);
    record.error = error;
    WriteRecord(device, record);
}

// Sends one login stage; 1 sent, 0 not.
int32_t SendStage(CDevice* device, int32_t stage) {
    CTcpSocket* socket = device->MainConnection();
    const char* localIp = socket->GetLocalIp();
    const std::string localAddress = localIp ? localIp : "";
    GlobalLoginParam param{};
    param.localAddress = localAddress.c_str();
    param.userName = device->UserName().c_str();
    param.password = device->Password().c_str();
    param.stage = stage;
    if (stage == kLoginStageSecond) {
        device->GetInfo(kInfoLoginChallenge, &param.challenge);
        param.sessionId = device->SessionId();
    }
    CReqGlobalLogin request;
    request.SetParams(param);
    uint32_t length = 0;
    const auto packet = request.EncodePacket(length);
    if (!packet) {
        SDK_LOG(kLogInfo, 0, stage == kLoginStageFirst ? "[first send]Serialize error\n" : "[%d]second send Serialize error\n",
                2);
        return 0;
    }
    socket->Receiver().ExpectLoginAnswer(static_cast<uint32_t>(stage));
    socket->Send(packet.get(), static_cast<int32_t>(length));
    return 1;
}

// The login answer when it has come (the event reset), else -1 without waiting.
int32_t TakeAnswer(CTcpSocket* socket, char* answer) {
    CTcpPacketReceiver& receiver = socket->Receiver();
    if (OsWaitEvent(receiver.LoginEvent(), 0) != 0) return -1;
    OsResetEvent(receiver.LoginEvent());
    const int32_t length = receiver.CopyLoginAnswer(reinterpret_cast<uint8_t*>(answer), kLoginAnswerCapacity - 1);
    return length < 0 ? 0 : length;
}

// 1 accepted as the device should (the digest is asked for), 0 no answer yet, -1 failed.
int32_t CheckStage1(CDevice* device) {
    char answer[kLoginAnswerCapacity] = {};
    const int32_t length = TakeAnswer(device->MainConnection(), answer);
    if (length < 0) {
        SDK_LOG(kLogInfo, 0, "[%d]data of 1st login ack not received\n", 1);
        return 0;
    }
    CReqGlobalLogin request;
    GlobalLoginParam param{};
    param.stage = kLoginStageFirst;
    request.SetParams(param);
    if (request.Parse(answer, static_cast<uint32_t>(length)) < 0) {
        SDK_LOG(kLogInfo, 0, "[%d]first ack Deserialize error\n", 1);
        return -1;
    }
    if (request.Result().resultFlag == 0 && request.Result().loginError == kLoginErrorNeedDigest) {
        uint32_t session = request.Result().sessionId;
        LoginDigestContext challenge = request.Result().challenge;
        device->SetInfo(kInfoSessionId, &session);
        device->SetInfo(kInfoLoginChallenge, &challenge);
        SDK_LOG(kLogInfo, 0, "[%d]get session:%d\n", 1, static_cast<int32_t>(session));
        SDK_LOG(kLogInfo, 0, "[%d]first ack hand shake error\n", 1);
        return 1;
    }
    SDK_LOG(kLogInfo, 0, "[%d]result shouldn't be true\n", 1);
    return -1;
}

int32_t CheckStage2(CDevice* device) {
    char answer[kLoginAnswerCapacity] = {};
    const int32_t length = TakeAnswer(device->MainConnection(), answer);
    if (length < 0) {
        SDK_LOG(kLogInfo, 0, "[%d]data of 2st login ack not received\n", 3);
        return 0;
    }
    CReqGlobalLogin request;
    GlobalLoginParam param{};
    param.stage = kLoginStageSecond;
    request.SetParams(param);
    if (request.Parse(answer, static_cast<uint32_t>(length)) < 0) {
        SDK_LOG(kLogInfo, 0, "[%d]second ack Deserialize error\n", 3);
        return -1;
    }
    if (request.Result().resultFlag == 1) return 1;
    SetError(device, request.Result().loginError);
    SDK_LOG(kLogInfo, 0, "[%d]second ack bResult error\n", 3);
    return -1;
}

}  // namespace

LoginHandle CDeviceFunMdl::StartLogin(const QB_StartLoginParam* input, const int32_t* second) {
    if (!input || input->dwSize == 0 || !second || *second <= 0) {
        SetSdkLastError(QB_ERROR_INVALID_PARAM);
        return nullptr;
    }
    QB_StartLoginParam param{};
    param.dwSize = sizeof(param);
    ParamConvertStartLoginParam(input, &param);
    QB_DeviceLoginResult empty{};
    empty.dwSize = sizeof(empty);

    auto socket = std::make_unique<CTcpSocket>(NextConnectionId());
    if (socket->SetRecvBuffer(m_recvBufferSize.load()) != 1) {
        SetSdkLastError(QB_ERROR_CREATE_FAILED);
        return nullptr;
    }
    if (socket->CreateIoContext() != 1) {
        SetSdkLastError(QB_ERROR_CONNECT_FAILED);
        return nullptr;
    }
    CTcpSocket* connection = socket.get();
    auto* device = new (std::nothrow) CDevice(&empty, connection, param.szAddress, param.nPort, param.szUserName,
                                              param.szPassword, 0, &CDeviceFunMdl::OnDeviceDisconnect,
                                              &CDeviceFunMdl::OnReleaseRequest, this);
    if (!device) {
        SetSdkLastError(QB_ERROR_CREATE_FAILED);
        return nullptr;
    }
    socket.release();

    PendingLogin entry;
    entry.handle = NewLoginHandle();
    entry.disconnectCallback = param.pfnDisconnect;
    entry.disconnectUser = param.pDisconnectUser;
    entry.address = param.szAddress ? std::string(param.szAddress).substr(0, 127) : std::string();
    entry.port = param.nPort;
    entry.device = device;
    entry.resultCallback = param.pfnResult;
    entry.resultUser = param.pResultUser;
    entry.autoReconnect = param.bAutoReconnect;
    const LoginHandle handle = entry.handle;
    CCriticalSectionLockGuard guard(&m_asyncLoginLock);
    m_pending.push_back(std::move(entry));
    return handle;
}

int32_t CDeviceFunMdl::ContinueLogin(PendingLogin& entry) {
    CDevice* device = entry.device;
    CTcpSocket* socket = device->MainConnection();
    const uint32_t now = Now();
    const uint32_t elapsed = now - device->asyncLoginStepTick;
    uint32_t& step = device->asyncLoginStep;

    if (step == 0) {
        // The connect is started by the connection's own reconnect path, which never waits.
        socket->SetAddress(device->Address().c_str(), static_cast<uint16_t>(device->Port()));
        socket->SetConnectTimeout(0, 0);
        socket->SetAutoReconnect(1);
        device->asyncLoginStepTick = now;
        step = 1;
    }
    if (step == 1) {
        socket->Heartbeat();
        if (socket->IsConnected()) {
            // The caller's reconnection setting is honoured (it is only forced on while connecting).
            socket->SetAutoReconnect(entry.autoReconnect != 0 ? 1 : 0);
            socket->SetIdleCheck(1);
            socket->SetCallbacks(OnDeviceConnectionLost, OnDeviceConnectionRestored, RoutePacket,
                                 OnDeviceBytesReceived, device);
            step = 2;
            return -1;
        }
        if (Now() - device->asyncLoginStepTick >= kAsyncStepLimitMs) {
            AsyncLoginRecord record = ReadRecord(device);
            record.loggedIn = 0;
            record.error = kAsyncErrorNotConnected;
            WriteRecord(device, record);
            return 1;
        }
        return -1;
    }
    if (!socket->IsConnected()) return 0;

    auto timedOut = [&](bool strictlyMore) {
        if (strictlyMore ? elapsed <= kAsyncStepLimitMs : elapsed < kAsyncStepLimitMs) return -1;
        SetError(device, kAsyncErrorNoAnswer);
        return 1;
    };
    switch (step) {
    case 2:
        if (SendStage(device, kLoginStageFirst) == 0) return 1;
        device->asyncLoginStepTick = now;
        step = 3;
        return -1;
    case 3: {
        const int32_t checked = CheckStage1(device);
        if (checked == 1) {
            step = 4;
            return -1;
        }
        return checked < 0 ? 0 : timedOut(false);
    }
    case 4:
        if (SendStage(device, kLoginStageSecond) == 0) return 1;
        device->asyncLoginStepTick = now;
        step = 5;
        return -1;
    case 5: {
        const int32_t checked = CheckStage2(device);
        if (checked == 1) {
            step = 6;
            return -1;
        }
        return checked < 0 ? 1 : timedOut(true);
    }
    case 6:
    case 8:
    case 10:
    case 12: {
        std::unique_ptr<CReqBase> query;
        if (step == 6) query = std::make_unique<CReqMagicBoxGetDeviceClass>();
        else if (step == 8) query = std::make_unique<CReqMagicBoxGetDeviceType>();
        else if (step == 10) query = std::make_unique<CReqAlarmGetInSlots>();
        else query = std::make_unique<CReqAlarmGetOutSlots>();
        const uint32_t requestId = m_manager ? m_manager->NextRequestId() : step;
        query->SetEnvelope({device->SessionId(), requestId, 0});
        uint32_t length = 0;
        std::unique_ptr<char[]> packet;
        if (step == 6) packet = static_cast<CReqMagicBoxGetDeviceClass*>(query.get())->EncodePacket(length);
        else if (step == 8) packet = static_cast<CReqMagicBoxGetDeviceType*>(query.get())->EncodePacket(length);
        else packet = static_cast<CReqAlarmSlotsBase*>(query.get())->EncodePacket(length);
        if (!packet) {
            SetError(device, kAsyncErrorNoQuery);
            return 1;
        }
        socket->Receiver().ExpectLoginAnswer(requestId);
        socket->Send(packet.get(), static_cast<int32_t>(length));
        entry.query = std::move(query);
        device->asyncLoginStepTick = now;
        ++step;
        return -1;
    }
    case 7:
    case 9:
    case 11:
    case 13: {
        char answer[kLoginAnswerCapacity] = {};
        const int32_t length = TakeAnswer(socket, answer);
        if (length < 0) return timedOut(false);
        entry.query->Parse(answer, static_cast<uint32_t>(length));
        AsyncLoginRecord record = ReadRecord(device);
        if (step == 7) {
            record.deviceClass = static_cast<CReqMagicBoxGetDeviceClass*>(entry.query.get())->DeviceClass();
        } else if (step == 9) {
            const std::string type = static_cast<CReqMagicBoxGetDeviceType*>(entry.query.get())->GetResult();
            std::memset(record.deviceType, 0, sizeof(record.deviceType));
            std::strncpy(record.deviceType, type.c_str(), sizeof(record.deviceType) - 1);
        } else if (step == 11) {
            record.alarmInputs = static_cast<uint32_t>(static_cast<CReqAlarmGetInSlots*>(entry.query.get())->InputCount());
        } else {
            record.alarmOutputs =
                static_cast<uint32_t>(static_cast<CReqAlarmGetOutSlots*>(entry.query.get())->OutputCount());
        }
        WriteRecord(device, record);
        ++step;
        return -1;
    }
    case 14: {
        CReqGlobalKeepAlive keepAlive;
        keepAlive.SetParams(device->SessionId(), m_manager ? m_manager->NextRequestId() : 14, 10);
        uint32_t length = 0;
        const auto packet = keepAlive.EncodePacket(length);
        if (!packet) {
            // Tried again on the next call, until the step's time is up.
            SetError(device, kAsyncErrorNoQuery);
            return timedOut(false);
        }
        socket->SetKeepAlive(packet.get(), static_cast<int32_t>(length), 10, 60);
        AsyncLoginRecord record = ReadRecord(device);
        record.loggedIn = 1;
        record.error = 0;
        WriteRecord(device, record);
        return 1;
    }
    default:
        return 0;
    }
}

void CDeviceFunMdl::PollAsyncLogins() {
    CCriticalSectionLockGuard guard(&m_asyncLoginLock);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!it->device) {
            ++it;
            continue;
        }
        const int32_t r = ContinueLogin(*it);
        if (r == -1) {
            ++it;
            continue;
        }
        PendingLogin entry = std::move(*it);
        it = m_pending.erase(it);
        QB_DeviceLoginResult result{};
        result.dwSize = sizeof(result);
        result.nTypeRecordSize = kTypeRecordSize;
        const AsyncLoginRecord record = ReadRecord(entry.device);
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
        if (loggedIn) AddDevice(entry.device, entry.handle, entry.disconnectCallback, entry.disconnectUser);
        if (entry.resultCallback)
            entry.resultCallback(entry.handle, entry.address.c_str(), entry.port, loggedIn ? 1 : 0, &result,
                                 entry.resultUser);
        if (!loggedIn) entry.device->Close();
        entry.device->Release();
    }
}
