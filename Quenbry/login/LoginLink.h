// The I/O half of the login machine on a device connection: a step's packet goes out with the
// receiver set to keep its answer, and the answer is taken from the receiver's login area.
#pragma once

#include <cstdint>

#include "login/LoginMachine.h"

class CTcpSocket;

// Sends a Send step's packet, the receiver waiting for its answer id.
void SendLoginStep(CTcpSocket* socket, const LoginStep& step);

constexpr int32_t kLoginAnswerNotYet = -1;   // nothing came within the wait
constexpr int32_t kLoginAnswerLost = -2;     // woken without an answer: none to copy, or the connection was lost
// Waits at most `waitMs` (0: not at all) for the login answer and copies it (at most
// capacity bytes): its length, or one of the two values above.
int32_t TakeLoginAnswer(CTcpSocket* socket, int32_t waitMs, char* answer, int32_t capacity);

// The keep-alive the connection sends while idle, once a login has succeeded: false when its
// packet could not be written.
bool ArmKeepAlive(CTcpSocket* socket, uint32_t sessionId, uint32_t requestId);
