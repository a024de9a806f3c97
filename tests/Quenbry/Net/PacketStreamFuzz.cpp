#include "Quenbry/Net/PacketStreamFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "device/PacketRoute.h"
#include "wire/TNIPHeader.h"
#include "Net/TcpReassemblyBuffer.h"
#include "wire/TnipAnswerAssembler.h"

namespace {

constexpr uint32_t kLimit = 51200;

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "packet stream rule broken: %s\n", what);
    std::abort();
}
#define Require(condition) Check((condition), #condition)

void Consume(const uint8_t* packet, uint32_t length, CTnipAnswerAssembler& request, CTnipAnswerAssembler& stream) {
    Require(length >= 32 && length < kLimit);
    const PacketRoute route = ClassifyPacket(packet, length);
    Require(route.kind != PacketRouteKind::Invalid);
    if (route.kind == PacketRouteKind::Legacy) Require(!HasTnipMagic(packet));
    if (!HasTnipMagic(packet) && packet[0] == 0xB0) Require(length == 32);
    for (CTnipAnswerAssembler* a : {&request, &stream}) {
        const auto status = a->Add(packet, length);
        if (status == CTnipAnswerAssembler::Status::Complete) {
            Require(a->AnswerLength() == uint64_t{a->JsonLength()} + a->BinaryLength());
            // Touch every byte (and the spare zero bytes) so the sanitizer sees any overrun.
            volatile uint8_t sink = 0;
            for (uint32_t i = 0; i < a->AnswerLength(); ++i) sink = sink + a->Answer()[i];
            if (a == &request) Require(a->Answer()[a->AnswerLength()] == 0 && a->Answer()[a->AnswerLength() + 1] == 0);
            else a->ExpectFirstPacket();
        }
        Require(a->AnswerLength() <= kMaxAnswerLength);
    }
}

}  // namespace

void RunPacketStream(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const uint32_t step = 1 + data[0] * 37u;  // read sizes from 1 to 9,436 bytes
    ++data;
    --size;
    CTcpReassemblyBuffer buffer(kLimit);
    buffer.SetCapacity(256000);
    CTnipAnswerAssembler request(2);
    CTnipAnswerAssembler stream(0);
    std::vector<uint8_t> scratch(kLimit);
    size_t offered = 0;
    while (offered < size) {
        const size_t n = std::min<size_t>(step, size - offered);
        if (buffer.Append(data + offered, static_cast<int32_t>(n)) == 1) {
            offered += n;
        } else {
            // No room: only possible while a long packet is pending; a connection would offer
            // the bytes again after a cut, which cannot come. Drop what is buffered, as a loss would.
            Require(buffer.Unread() + n >= buffer.Capacity());
            buffer.Clear();
        }
        for (;;) {
            TnipCut cut;
            const uint32_t got = buffer.CopyPacket(scratch.data(), kLimit, &cut);
            Require(buffer.Unread() <= buffer.Capacity());
            if (got) Consume(scratch.data(), got, request, stream);
            else if (cut.skip == 0) break;
        }
    }
}
