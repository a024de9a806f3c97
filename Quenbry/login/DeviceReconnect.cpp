// The reconnection login: once a logged-in device's connection has come back by itself, the
// check thread logs in again one non-waiting step a second, and the host hears of it.
#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "Net/TcpSocket.h"
#include "global/ReqGlobalKeepAlive.h"
#include "global/ReqGlobalLogin.h"
#include "SdkLog.h"

namespace {

constexpr uint32_t kLogReconnectTimeout = 0x90010014;

}  // namespace

int32_t CDeviceFunMdl::SendReloginStage(CDevice* device, int32_t stage) {
    if (!IsListed(device) || !device->MainConnection()) return 0;
    CTcpSocket* socket = device->MainConnection();
    const char* localIp = socket->GetLocalIp();
    const std::string localAddress = localIp ? localIp : "";
    GlobalLoginParam param{};
    param.localAddress = localAddress.c_str();
    param.userName = device->UserName().c_str();
    param.password = device->Password().c_str();
    param.stage = stage;
    param.requestId = m_manager ? m_manager->NextRequestId() : 1;
    if (stage == kLoginStageSecond) {
        device->GetInfo(kInfoLoginChallenge, &param.challenge);
        param.sessionId = device->SessionId();
    }
    CReqGlobalLogin request;
    request.SetParams(param);
    uint32_t length = 0;
    const auto packet = request.EncodePacket(length);
    if (!packet) return 0;
    socket->Receiver().ExpectLoginAnswer(static_cast<uint32_t>(stage));
    socket->Send(packet.get(), static_cast<int32_t>(length));
    reloginSendTick = Now();
    return 1;
}

int32_t CDeviceFunMdl::CheckReloginStage(CDevice* device, int32_t stage) {
    if (!IsListed(device) || !device->MainConnection()) return -1;
    CTcpSocket* socket = device->MainConnection();
    CTcpPacketReceiver& receiver = socket->Receiver();
    if (OsWaitEvent(receiver.LoginEvent(), 0) != 0) {
        if (Now() - reloginSendTick.load() < static_cast<uint32_t>(m_answerWaitMs.load())) {
            SDK_LOG(kLogInfo, 0, stage == kLoginStageFirst ? "[%d]data of 1st login ack not received\n"
                                                            : "[%d]data of 2st login ack not received\n",
                    stage == kLoginStageFirst ? 1 : 3);
            return 0;
        }
        SDK_LOG(kLogError, kLogReconnectTimeout, "Reconnect device timeout(%d)", m_answerWaitMs.load());
        // The heartbeat reconnects the dropped connection later, and the login starts again.
        socket->Disconnect();
        uint32_t zero = 0;
        device->SetInfo(kInfoReloginFlag, &zero);
        return -1;
    }
    OsResetEvent(receiver.LoginEvent());
    char answer[kLoginAnswerCapacity] = {};
    const int32_t length = receiver.CopyLoginAnswer(reinterpret_cast<uint8_t*>(answer), kLoginAnswerCapacity - 1);
    CReqGlobalLogin request;
    GlobalLoginParam param{};
    param.stage = stage;
    request.SetParams(param);
    if (length < 0 || request.Parse(answer, static_cast<uint32_t>(length)) < 0) return -1;
    const GlobalLoginResult& result = request.Result();
    if (stage == kLoginStageFirst) {
        if (result.resultFlag != 0 || result.loginError != kLoginErrorNeedDigest) return -1;
        // The first stage's session id stays the device's.
        uint32_t session = result.sessionId;
        LoginDigestContext challenge = result.challenge;
        device->SetInfo(kInfoSessionId, &session);
        device->SetInfo(kInfoLoginChallenge, &challenge);
        return 1;
    }
    if (result.resultFlag != 1) return -1;
    CReqGlobalKeepAlive keepAlive;
    keepAlive.SetParams(device->SessionId(), m_manager ? m_manager->NextRequestId() : 1, 10);
    uint32_t keepAliveLength = 0;
    const auto packet = keepAlive.EncodePacket(keepAliveLength);
    if (!packet) return -1;
    socket->SetKeepAlive(packet.get(), static_cast<int32_t>(keepAliveLength), 10, 60);
    return 1;
}

void CDeviceFunMdl::ReconnectLoginStep(CDevice* device) {
    uint32_t step = 0;
    device->GetInfo(kInfoReconnectLoginStep, &step);
    uint32_t next = step;
    switch (step) {
    case 0:
        if (SendReloginStage(device, kLoginStageFirst)) {
            next = 1;
            SDK_LOG(kLogInfo, 0, "[%d]\n", 0);
        } else {
            SDK_LOG(kLogInfo, 0, "[%d]first send error\n", 0);
        }
        break;
    case 1: {
        const int32_t checked = CheckReloginStage(device, kLoginStageFirst);
        if (checked < 0) {
            next = 0;
            SDK_LOG(kLogInfo, 0, "[%d]return to 1stLoginSend\n", 1);
        } else if (checked == 0) {
            SDK_LOG(kLogInfo, 0, "[%d]wait for first login ack", 1);
        } else {
            next = 2;
            SDK_LOG(kLogInfo, 0, "[%d]first ack should error\n", 1);
        }
        break;
    }
    case 2:
        if (SendReloginStage(device, kLoginStageSecond)) {
            next = 3;
            SDK_LOG(kLogInfo, 0, "[%d]\n", 2);
        } else {
            next = 0;
            SDK_LOG(kLogInfo, 0, "[%d]second send error\n", 2);
        }
        break;
    case 3: {
        const int32_t checked = CheckReloginStage(device, kLoginStageSecond);
        if (checked < 0) {
            next = 0;
            SDK_LOG(kLogInfo, 0, "[%d]2nd ack error\n", 3);
        } else if (checked == 0) {
            SDK_LOG(kLogInfo, 0, "[%d]wait for second login ack", 3);
        } else {
            SDK_LOG(kLogInfo, 0, "[%d]reconnection done\n", 3);
            if (device->StateCallback())
                device->StateCallback()(device, nullptr, 1, device->Address().c_str(), device->Port(), 0,
                                        device->CallbackUserValue());
            uint32_t zero = 0;
            device->SetInfo(kInfoReloginFlag, &zero);
            next = 0;
            SDK_LOG(kLogInfo, 0, "[2ndLoginWaitAck]nIsHaveTask changed to 0\n");
        }
        break;
    }
    default:
        next = 0;
        break;
    }
    device->SetInfo(kInfoReconnectLoginStep, &next);
}
