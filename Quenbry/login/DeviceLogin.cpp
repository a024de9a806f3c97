// QB_Login: connect (after the legacy probe, to the port it names), the two login stages on the
// caller's thread, then the device is made, queried and listed.
#include <cstring>
#include <ctime>
#include <memory>

#include "modules/alarm/AlarmFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "exports/LastError.h"
#include "core/Manager.h"
#include "modules/matrix/MatrixFunMdl.h"
#include "Net/IocpEngine.h"
#include "Net/TcpSocket.h"
#include "RandomNumber.h"
#include "global/ReqGlobalKeepAlive.h"
#include "global/ReqGlobalLogin.h"

namespace {

constexpr int32_t kKeepAliveTimeout = 10;
constexpr int32_t kIdleTimeoutSeconds = 60;

struct LoginFailure {
    int32_t outputError;
    int32_t lastError;  // 0: none stored
};

// Sends one login packet and waits for its answer; the answer is parsed by `request`.
// 0, or the failure (no answer, or an answer that cannot be read).
int32_t LoginExchange(CTcpSocket* socket, CReqGlobalLogin& request, uint32_t answerId, int32_t waitMs,
                 LoginFailure* failure) {
    uint32_t length = 0;
    const std::unique_ptr<char[]> packet = request.EncodePacket(length);
    CTcpPacketReceiver& receiver = socket->Receiver();
    receiver.ExpectLoginAnswer(answerId);
    // A packet that cannot be built is not sent: the wait then ends as a time-out.
    if (packet) socket->Send(packet.get(), static_cast<int32_t>(length));
    const int32_t waited = OsWaitEvent(receiver.LoginEvent(), waitMs);
    OsResetEvent(receiver.LoginEvent());
    uint8_t answer[kLoginAnswerCapacity + 1] = {};
    const int32_t answerLength = waited == 0 ? receiver.CopyLoginAnswer(answer, kLoginAnswerCapacity) : -1;
    if (answerLength < 0) {
        *failure = {3, QB_ERROR_LOGIN_TIMEOUT};
        return -1;
    }
    if (request.Parse(reinterpret_cast<const char*>(answer), static_cast<uint32_t>(answerLength)) < 0) {
        *failure = {22, QB_ERROR_INVALID_ANSWER};
        return -1;
    }
    return 0;
}

}  // namespace

CTcpSocket* CDeviceFunMdl::Connect(const char* address, int32_t port) {
    TcpConnectParam block;
    if (address) std::strncpy(block.address, address, 64);
    block.port = port;
    block.recvBufferSize = m_recvBufferSize.load();
    block.connectTimeout = m_connectTimeoutMs.load();
    block.connectAttempts = m_connectAttempts.load();
    block.mode = 0;
    block.connectionId = NextConnectionId();
    return CreateTcpConnection(&block);
}

LoginHandle CDeviceFunMdl::Login(const QB_DeviceLoginParam* input, QB_DeviceLoginResult* output) {
    if (!input || !output) {
        SetSdkLastError(QB_ERROR_INVALID_PARAM);
        return nullptr;
    }
    QB_DeviceLoginParam param{};
    param.dwSize = sizeof(param);
    ParamConvertLoginParam(input, &param);
    QB_DeviceLoginResult result{};
    result.dwSize = sizeof(result);
    const uint32_t stochasticId = static_cast<uint32_t>(std::time(nullptr));

    std::unique_ptr<CTcpSocket> socket;
    LoginFailure failure{0, 0};
    CReqGlobalLogin request;
    auto fail = [&](LoginFailure why) -> void* {
        if (socket) socket->Close();
        socket.reset();
        result.nError = why.outputError;
        ParamConvertLoginResult(&result, output);
        if (why.lastError != 0) SetSdkLastError(why.lastError);
        return nullptr;
    };

    socket.reset(Connect(param.szAddress, param.nPort));
    if (!socket) return fail({11, QB_ERROR_CONNECT_FAILED});

    if (!param.bNoProbe) {
        GlobalLoginParam probe{};
        probe.stage = kLoginStageProbe;
        request.SetParams(probe);
        uint32_t length = 0;
        if (!request.EncodePacket(length)) return fail({7, QB_ERROR_CREATE_FAILED});
        if (LoginExchange(socket.get(), request, 0, m_answerWaitMs.load(), &failure) != 0) return fail(failure);
        if (request.Result().resultFlag == 0) return fail({31, QB_ERROR_LOGIN_PROBE_REFUSED});
        const int32_t namedPort = static_cast<int32_t>(request.Result().probePort);
        socket->Close();
        socket.reset(Connect(param.szAddress, namedPort));
        if (!socket) return fail({11, QB_ERROR_CONNECT_FAILED});
    }

    const char* localIp = socket->GetLocalIp();
    std::string localAddress = localIp ? localIp : "";
    std::strncpy(result.szLocalAddress, localAddress.c_str(), sizeof(result.szLocalAddress) - 1);

    GlobalLoginParam first{};
    first.localAddress = localAddress.c_str();
    first.userName = param.szUserName;
    first.password = param.szPassword;
    first.stage = kLoginStageFirst;
    first.requestId = m_manager ? m_manager->NextRequestId() : 1;
    first.stochasticId = stochasticId;
    request.SetParams(first);
    if (LoginExchange(socket.get(), request, kLoginStageFirst, m_answerWaitMs.load(), &failure) != 0) return fail(failure);
    const LoginDigestContext challenge = request.Result().challenge;

    if (request.Result().resultFlag != 1) {
        if (request.Result().loginError != kLoginErrorNeedDigest) return fail({request.Result().loginError, 0});
        GlobalLoginParam second = first;
        second.stage = kLoginStageSecond;
        second.challenge = challenge;
        second.sessionId = request.Result().sessionId;
        second.requestId = m_manager ? m_manager->NextRequestId() : 2;
        request.SetParams(second);
        if (LoginExchange(socket.get(), request, kLoginStageSecond, m_answerWaitMs.load(), &failure) != 0) return fail(failure);
        if (request.Result().resultFlag == 0) return fail({request.Result().loginError, 0});
    }
    const uint32_t sessionId = request.Result().sessionId;

    CTcpSocket* connection = socket.get();
    CDevice* device = new (std::nothrow) CDevice(&result, connection, param.szAddress, param.nPort, param.szUserName,
                                                 param.szPassword, sessionId, &CDeviceFunMdl::OnDeviceDisconnect,
                                                 &CDeviceFunMdl::OnReleaseRequest, this);
    if (!device) return fail({0, QB_ERROR_CREATE_FAILED});
    socket.release();  // the device owns its connection now

    CReqGlobalKeepAlive keepAlive;
    keepAlive.SetParams(sessionId, m_manager ? m_manager->NextRequestId() : 3, kKeepAliveTimeout);
    uint32_t keepAliveLength = 0;
    if (const auto packet = keepAlive.EncodePacket(keepAliveLength))
        connection->SetKeepAlive(packet.get(), static_cast<int32_t>(keepAliveLength), kKeepAliveTimeout,
                                 kIdleTimeoutSeconds);
    connection->SetAutoReconnect(param.bAutoReconnect != 0 ? 1 : 0);
    connection->SetIdleCheck(1);
    connection->SetCallbacks(OnDeviceConnectionLost, OnDeviceConnectionRestored, RoutePacket, OnDeviceBytesReceived,
                             device);

    QueryCapabilities(device, &result, m_queryTimeoutMs.load());

    LoginDigestContext stored = challenge;
    device->SetInfo(kInfoLoginChallenge, &stored);
    uint64_t keySeed = static_cast<uint64_t>(MakeRandomNumber(16));
    device->SetInfo(kInfoKeySeed, &keySeed);

    // Published only now, fully set up; the list takes its own reference.
    const LoginHandle handle = NewLoginHandle();
    AddDevice(device, handle, param.pfnDisconnect, param.pDisconnectUser);
    ParamConvertLoginResult(&result, output);
    if (!connection->IsConnected()) QueueDisconnect(device, nullptr, 0, param.szAddress, param.nPort);
    device->Release();
    return handle;
}

void CDeviceFunMdl::QueryCapabilities(CDevice* device, QB_DeviceLoginResult* result, int32_t timeout) {
    if (!m_manager) return;
    auto* config = static_cast<CConfigFunMdl*>(m_manager->Module(kSlotConfig));
    auto* matrix = static_cast<CMatrixFunMdl*>(m_manager->Module(kSlotMatrix));
    auto* alarm = static_cast<CAlarmFunMdl*>(m_manager->Module(kSlotAlarm));
    int32_t count = 0;
    if (IsMethodSupported(device, "devVideoInput.factory.getCollect", timeout) &&
        config->GetVideoInputCount(device, &count, timeout) == 0) {
        result->bHasVideoInputs = 1;
        result->nVideoInputs = count;
    }
    if (IsMethodSupported(device, "magicBox.getProductDefinition", timeout) &&
        matrix->GetRemoteDecodeChannels(device, &count) == 0) {
        result->bHasRemoteDecode = 1;
        result->nRemoteDecodeChannels = count;
    }
    if (IsMethodSupported(device, "devVideoOutput.factory.getCollect", timeout) &&
        matrix->GetVideoOutputCount(device, &count) == 0)
        result->nVideoOutputs = count;
    uint32_t deviceClass = result->nDeviceClass;
    config->GetDeviceClass(device, &deviceClass, result->szDeviceType, sizeof(result->szDeviceType), timeout);
    result->nDeviceClass = deviceClass;
    int32_t inputs = result->nAlarmInputs;
    int32_t outputs = result->nAlarmOutputs;
    alarm->GetAlarmSlots(device, &inputs, &outputs);
    result->nAlarmInputs = inputs;
    result->nAlarmOutputs = outputs;
}
