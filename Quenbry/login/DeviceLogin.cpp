// QB_Login: connect (after the legacy probe, to the port it names), the two login stages on the
// caller's thread, then the device is made, queried and listed.
#include <cstring>
#include <ctime>
#include <memory>

#include "modules/alarm/AlarmFunMdl.h"
#include "modules/config/ConfigFunMdl.h"
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "login/LoginService.h"
#include "exports/LastError.h"
#include "core/ModuleContext.h"
#include "modules/matrix/MatrixFunMdl.h"
#include "Net/IocpEngine.h"
#include "Net/TcpSocket.h"
#include "RandomNumber.h"
#include "login/LoginLink.h"
#include "login/LoginMachine.h"

namespace {

// Sends the step's packet and waits for its answer: the machine's next step.
LoginStep LoginExchange(CTcpSocket* socket, CLoginMachine& machine, const LoginStep& step, int32_t waitMs) {
    SendLoginStep(socket, step);
    // One byte larger than the capacity passed below, so the answer stays terminated.
    char answer[kLoginAnswerCapacity + 1] = {};
    const int32_t length = TakeLoginAnswer(socket, waitMs, answer, kLoginAnswerCapacity);
    // Both not-yet and lost come back negative and are handed to the machine as no answer.
    if (length < 0) return machine.NoAnswer();
    return machine.Answer(answer, static_cast<uint32_t>(length));
}

std::string LocalAddressOf(CTcpSocket* socket) {
    const char* localIp = socket->GetLocalIp();
    // A missing local address becomes an empty string.
    return localIp ? localIp : "";
}

}  // namespace

CTcpSocket* CLoginService::Connect(const char* address, int32_t port) {
    TcpConnectParam block;
    // Copies at most 64 characters; a null address leaves the address field untouched.
    if (address) std::strncpy(block.address, address, 64);
    block.port = port;
    block.recvBufferSize = m_network.RecvBufferSize();
    block.connectTimeout = m_network.ConnectTimeoutMs();
    block.connectAttempts = m_network.ConnectAttempts();
    block.mode = 0;
    block.connectionId = NextConnectionId();
    // Returns null when no connection is made, and Login treats that as a connect failure.
    return CreateTcpConnection(&block);
}

LoginHandle CLoginService::Login(const QB_DeviceLoginParam* input, QB_DeviceLoginResult* output) {
    if (!input || !output) {
        SetSdkLastError(QB_ERROR_INVALID_PARAM);
        return nullptr;
    }
    QB_DeviceLoginParam param{};
    param.dwSize = sizeof(param);
    ParamConvertLoginParam(input, &param);
    QB_DeviceLoginResult result{};
    result.dwSize = sizeof(result);
    // Seconds since 1970 at the moment of login, handed to the machine as its id.
    const uint32_t stochasticId = static_cast<uint32_t>(std::time(nullptr));

    std::unique_ptr<CTcpSocket> socket;
    // Every failure path closes any connection and fills the caller's result with the error
    // number; it sets the last error only when one is given.
    auto fail = [&](LoginFailureReport why) -> void* {
        if (socket) socket->Close();
        socket.reset();
        result.nError = why.number;
        ParamConvertLoginResult(&result, output);
        if (why.lastError != 0) SetSdkLastError(why.lastError);
        return nullptr;
    };
    const LoginFailureReport connectFailed{QB_LOGIN_ERROR_CONNECT_FAILED, QB_ERROR_CONNECT_FAILED};

    socket.reset(Connect(param.szAddress, param.nPort));
    if (!socket) return fail(connectFailed);

    LoginMachineSetup setup;
    if (param.szUserName) setup.userName = param.szUserName;
    if (param.szPassword) setup.password = param.szPassword;
    setup.probe = !param.bNoProbe;
    setup.stochasticId = stochasticId;
    CLoginMachine machine(std::move(setup));
    // The result names the address of the connection the login stages run on.
    std::string localAddress = LocalAddressOf(socket.get());
    auto noteLocalAddress = [&] {
        std::strncpy(result.szLocalAddress, localAddress.c_str(), sizeof(result.szLocalAddress) - 1);
    };
    LoginStep step = machine.Start(localAddress);
    // A probe stage runs on a connection a redirect may replace, so the address is noted only once
    // a real login stage starts or after a redirect.
    if (machine.Stage() != kLoginStageProbe) noteLocalAddress();
    // Sends and redirects keep the exchange going; any other step ends it, whether success or
    // failure.
    while (step.kind == LoginStep::Send || step.kind == LoginStep::Redirect) {
        if (step.kind == LoginStep::Redirect) {
            socket->Close();
            // The new connection uses the same address at the port the probe named.
            socket.reset(Connect(param.szAddress, static_cast<int32_t>(step.port)));
            if (!socket) return fail(connectFailed);
            localAddress = LocalAddressOf(socket.get());
            noteLocalAddress();
            step = machine.Reconnected(localAddress);
            continue;
        }
        // Each exchange blocks for up to the answer wait.
        step = LoginExchange(socket.get(), machine, step, m_network.AnswerWaitMs());
    }
    if (step.kind == LoginStep::Failed) return fail(BlockingLoginReport(step));
    const LoginDigestContext challenge = machine.Challenge();
    const uint32_t sessionId = machine.SessionId();

    CTcpSocket* connection = socket.get();
    CDevice* device = new (std::nothrow) CDevice(&result, connection, param.szAddress, param.nPort, param.szUserName,
                                                 param.szPassword, sessionId, &CDeviceFunMdl::OnDeviceDisconnect,
                                                 &CDeviceFunMdl::OnReleaseRequest, &m_module);
    if (!device) return fail({0, QB_ERROR_CREATE_FAILED});
    socket.release();  // the device owns its connection now

    // The keep-alive result is not checked here; without a context the request id is 3.
    ArmKeepAlive(connection, sessionId, m_context ? m_context->NextRequestId() : 3);
    connection->SetAutoReconnect(param.bAutoReconnect != 0 ? 1 : 0);
    connection->SetIdleCheck(1);
    connection->SetCallbacks(OnDeviceConnectionLost, OnDeviceConnectionRestored, RoutePacket, OnDeviceBytesReceived,
                             device);

    // Capabilities go into result before it is stored on the device, so the stored copy includes
    // them.
    QueryCapabilities(device, &result, m_network.QueryTimeoutMs());
    device->SetLoginResult(&result);

    device->SetLoginChallenge(challenge);
    device->SetKeySeed(static_cast<uint64_t>(MakeRandomNumber(16)));

    // Published only now, fully set up; the list takes its own reference.
    const LoginHandle handle = m_registry.NewLoginHandle();
    m_registry.AddDevice(device, handle, param.pfnDisconnect, param.pDisconnectUser);
    ParamConvertLoginResult(&result, output);
    // A connection lost during the queries is reported through the module's disconnect queue, now
    // that the device is listed.
    if (!connection->IsConnected()) m_module.QueueDisconnect(device, nullptr, 0, param.szAddress, param.nPort);
    // Drops the creation reference; the list holds its own.
    device->Release();
    return handle;
}

void CLoginService::QueryCapabilities(CDevice* device, QB_DeviceLoginResult* result, int32_t timeout) {
    // Without a module context, the result keeps only what the login gave.
    if (!m_context) return;
    auto* config = static_cast<CConfigFunMdl*>(m_context->Module(kSlotConfig));
    auto* matrix = static_cast<CMatrixFunMdl*>(m_context->Module(kSlotMatrix));
    auto* alarm = static_cast<CAlarmFunMdl*>(m_context->Module(kSlotAlarm));
    int32_t count = 0;
    // Each count is taken only when the device supports the method and the getter returns 0. count
    // is reused, so a failed getter's value never reaches the result.
    if (m_methods.IsMethodSupported(device, "devVideoInput.factory.getCollect", timeout) &&
        config->GetVideoInputCount(device, &count, timeout) == 0) {
        result->bHasVideoInputs = 1;
        result->nVideoInputs = count;
    }
    if (m_methods.IsMethodSupported(device, "magicBox.getProductDefinition", timeout) &&
        matrix->GetRemoteDecodeChannels(device, &count) == 0) {
        result->bHasRemoteDecode = 1;
        result->nRemoteDecodeChannels = count;
    }
    // Video outputs have no presence flag; only the count is set.
    if (m_methods.IsMethodSupported(device, "devVideoOutput.factory.getCollect", timeout) &&
        matrix->GetVideoOutputCount(device, &count) == 0)
        result->nVideoOutputs = count;
    uint32_t deviceClass = result->nDeviceClass;
    // The current values go in and whatever the call leaves comes back out; the return values of
    // this call and of GetAlarmSlots are not used.
    config->GetDeviceClass(device, &deviceClass, result->szDeviceType, sizeof(result->szDeviceType), timeout);
    result->nDeviceClass = deviceClass;
    int32_t inputs = result->nAlarmInputs;
    int32_t outputs = result->nAlarmOutputs;
    alarm->GetAlarmSlots(device, &inputs, &outputs);
    result->nAlarmInputs = inputs;
    result->nAlarmOutputs = outputs;
}
