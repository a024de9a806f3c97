/*
 * Login plumbing shared by the blocking, asynchronous and reconnection logins: it sends a step's
 * packet, takes its answer through the receiver's login event, and arms the keep-alive.
 */
#include "login/LoginLink.h"

#include "Net/TcpSocket.h"
#include "OsWrappers.h"
#include "global/ReqGlobalKeepAlive.h"

void SendLoginStep(CTcpSocket* socket, const LoginStep& step) {
    // Set before sending, so an answer that comes at once is already expected.
    socket->Receiver().ExpectLoginAnswer(step.answerId);
    socket->Send(step.packet.data(), static_cast<int32_t>(step.packet.size()));
}

int32_t TakeLoginAnswer(CTcpSocket* socket, int32_t waitMs, char* answer, int32_t capacity) {
    CTcpPacketReceiver& receiver = socket->Receiver();
    // A wait of 0 just polls; any nonzero wait result means no answer yet.
    if (OsWaitEvent(receiver.LoginEvent(), waitMs) != 0) return kLoginAnswerNotYet;
    OsResetEvent(receiver.LoginEvent());
    const int32_t length = receiver.CopyLoginAnswer(reinterpret_cast<uint8_t*>(answer), capacity);
    // A negative copy means the connection was lost.
    return length < 0 ? kLoginAnswerLost : length;
}

bool ArmKeepAlive(CTcpSocket* socket, uint32_t sessionId, uint32_t requestId) {
    constexpr int32_t kKeepAliveTimeout = 10;
    constexpr int32_t kIdleTimeoutSeconds = 60;
    CReqGlobalKeepAlive keepAlive;
    keepAlive.SetParams(sessionId, requestId, kKeepAliveTimeout);
    uint32_t length = 0;
    const auto packet = keepAlive.EncodePacket(length);
    if (!packet) return false;
    socket->SetKeepAlive(packet.get(), static_cast<int32_t>(length), kKeepAliveTimeout, kIdleTimeoutSeconds);
    return true;
}
