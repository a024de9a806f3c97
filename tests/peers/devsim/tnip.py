"""TNIP packet layout, message cutting and reassembly: pure functions over bytes."""

import struct

HEADER = struct.Struct("<I4sIIIIII")
HEADER_LEN = 32
MAGIC = b"TNIP"
MAX_BODY = 0x8000

LEGACY_LEN = 32
PROBE_FIRST_BYTE = 0xA0
PROBE_REPLY_FIRST_BYTE = 0xB0


class Header:
    """The 32-byte little-endian header in front of every TNIP packet."""

    __slots__ = ("header_len", "magic", "session", "request_id", "body_len",
                 "index", "json_total", "binary_total")

    def __init__(self, session=0, request_id=0, body_len=0, index=0, json_total=0,
                 binary_total=0, header_len=HEADER_LEN, magic=MAGIC):
        self.header_len = header_len
        self.magic = magic
        self.session = session
        self.request_id = request_id
        self.body_len = body_len
        self.index = index
        self.json_total = json_total
        self.binary_total = binary_total

    def pack(self):
        return HEADER.pack(self.header_len, self.magic, self.session, self.request_id,
                           self.body_len, self.index, self.json_total, self.binary_total)

    @classmethod
    def unpack(cls, data):
        f = HEADER.unpack_from(data)
        return cls(header_len=f[0], magic=f[1], session=f[2], request_id=f[3],
                   body_len=f[4], index=f[5], json_total=f[6], binary_total=f[7])

    def to_json(self):
        return {"header_len": self.header_len, "magic": self.magic.hex(),
                "session": self.session, "request_id": self.request_id,
                "body_len": self.body_len, "index": self.index,
                "json_total": self.json_total, "binary_total": self.binary_total}


def is_legacy(first32):
    """A packet whose bytes 4 to 7 are not the magic is a 32-byte legacy packet."""
    return first32[4:8] != MAGIC


def cut_points(total, cuts=None, packet_size=MAX_BODY):
    """Body offsets at which packets start. `cuts` are explicit inner boundaries."""
    if cuts is not None:
        points = sorted({c for c in cuts if 0 < c < total})
        return [0] + points
    if total == 0:
        return []
    return list(range(0, total, packet_size))


def build_packets(json_bytes, binary=b"", session=0, request_id=0, cuts=None,
                  packet_size=MAX_BODY):
    """Cuts one message (JSON then binary) into packets with index 0, 1, 2, ...
    Returns a list of (Header, body) pairs; every header repeats both totals."""
    body = json_bytes + binary
    starts = cut_points(len(body), cuts, packet_size)
    packets = []
    for i, start in enumerate(starts):
        end = starts[i + 1] if i + 1 < len(starts) else len(body)
        chunk = body[start:end]
        packets.append((Header(session=session, request_id=request_id, body_len=len(chunk),
                               index=i, json_total=len(json_bytes),
                               binary_total=len(binary)), chunk))
    return packets


def probe_reply(port, accept=True):
    """The 32-byte answer to the legacy probe; it names the port of the login."""
    reply = bytearray(LEGACY_LEN)
    reply[0] = PROBE_REPLY_FIRST_BYTE
    reply[8] = 1
    reply[9] = 10 if accept else 11
    struct.pack_into("<H", reply, 21, port & 0xFFFF)
    return bytes(reply)


def probe_request():
    probe = bytearray(LEGACY_LEN)
    probe[0] = PROBE_FIRST_BYTE
    probe[24] = 5
    return bytes(probe)


def is_probe(packet):
    return len(packet) == LEGACY_LEN and packet[0] == PROBE_FIRST_BYTE


class Reassembler:
    """Joins the packets of one connection into messages, keyed by request id.

    feed() returns ("message", header, json_bytes, binary) when a message is complete,
    ("error", text) when the packets do not fit together, or None while collecting."""

    def __init__(self):
        self._partial = {}

    def feed(self, header, body):
        key = header.request_id
        if header.json_total + header.binary_total < header.body_len:
            self._partial.pop(key, None)
            return ("error", "totals smaller than the packet body")
        if header.index == 0:
            self._partial[key] = [0, bytearray()]
        state = self._partial.get(key)
        if state is None:
            return ("error", "packet index %d without index 0" % header.index)
        if header.index != 0 and header.index != state[0] + 1:
            del self._partial[key]
            return ("error", "packet index %d after %d" % (header.index, state[0]))
        state[0] = header.index
        state[1] += body
        total = header.json_total + header.binary_total
        if len(state[1]) > total:
            del self._partial[key]
            return ("error", "more body bytes than the totals announce")
        if len(state[1]) == total:
            del self._partial[key]
            data = bytes(state[1])
            return ("message", header, data[:header.json_total], data[header.json_total:])
        return None
