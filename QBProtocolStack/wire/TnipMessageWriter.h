// Splits one RPC message (JSON text, then its binary attachment) into TNIP packets of at most
// 32,768 body bytes. Pure: each packet is handed to a sender; nothing here touches a socket.
#pragma once

#include <cstdint>
#include <functional>

// Gets one whole packet (header and body); a negative result means it was not accepted.
using TnipPacketSender = std::function<int32_t(const uint8_t* packet, uint32_t length)>;

enum class TnipWriteResult {
    Empty,    // JSON and binary lengths are both 0: nothing to send
    Sent,     // every packet was accepted
    Refused,  // a packet was refused; the ones after it were not offered
};

// All packets repeat the session id, request id and the two totals; the body length and the
// packet index (from 0) differ. One buffer of one packet's size is used for the whole message.
TnipWriteResult WriteTnipMessage(uint32_t sessionId, uint32_t requestId, const char* json, uint32_t jsonLength,
                                 const uint8_t* binary, uint32_t binaryLength, const TnipPacketSender& send);
