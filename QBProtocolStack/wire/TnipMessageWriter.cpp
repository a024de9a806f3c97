#include "wire/TnipMessageWriter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "wire/TNIPHeader.h"

TnipWriteResult WriteTnipMessage(uint32_t sessionId, uint32_t requestId, const char* json, uint32_t jsonLength,
                                 const uint8_t* binary, uint32_t binaryLength, const TnipPacketSender& send) {
    if (!json) jsonLength = 0;
    if (!binary) binaryLength = 0;
    const uint64_t total = uint64_t{jsonLength} + binaryLength;
    if (total == 0) return TnipWriteResult::Empty;

    // Room for the longest packet of this message only, and not zeroed: every byte sent is
    // written first. Most messages are one short packet.
    const size_t room = kTnipHeaderLength + static_cast<size_t>(std::min<uint64_t>(kTnipMaxBodyLength, total));
    std::unique_ptr<uint8_t[]> packet(new uint8_t[room]);
    TNIPHeader header = MakeTnipHeader(sessionId, requestId, 0);
    header.totalJsonLength = jsonLength;
    header.totalBinaryLength = binaryLength;
    uint32_t index = 0;
    for (uint64_t offset = 0; offset < total; offset += kTnipMaxBodyLength, ++index) {
        const uint32_t bodyLength = static_cast<uint32_t>(std::min<uint64_t>(kTnipMaxBodyLength, total - offset));
        header.bodyLength = bodyLength;
        header.packetIndex = index;
        StoreTnipHeader(header, packet.get());
        // The body may end the JSON text and begin the attachment.
        uint8_t* body = packet.get() + kTnipHeaderLength;
        uint32_t filled = 0;
        if (offset < jsonLength) {
            filled = static_cast<uint32_t>(std::min<uint64_t>(bodyLength, jsonLength - offset));
            std::memcpy(body, json + offset, filled);
        }
        if (filled < bodyLength) {
            const uint64_t binaryOffset = offset + filled - jsonLength;
            std::memcpy(body + filled, binary + binaryOffset, bodyLength - filled);
        }
        // A message missing a packet cannot be reassembled by the device: stop and say so.
        if (send(packet.get(), kTnipHeaderLength + bodyLength) < 0) return TnipWriteResult::Refused;
    }
    return TnipWriteResult::Sent;
}
