"""A scripted RTSP peer for the faults a real server does not make. It serves one scripted
behaviour (--mode) to every connection on 127.0.0.1:

  teardown-before-setup  answers OPTIONS, then closes the connection on DESCRIBE
  silence                accepts and reads, never answers
  auth-loop              answers every request with 401 and a fresh Digest challenge
  close-mid-stream       sets up and plays, sends three access units, then closes
  lost-fragment          sets up and plays five access units; the middle FU-A fragment of the
                         third is never sent; the connection then stays open
  recording              a recorded file: every PLAY sends five access units; PAUSE is
                         confirmed; the connection stays open
  recording-end          a recorded file that ends: the first PLAY sends five access units and
                         the connection then closes
  keepalive              announces a 1 s session timeout, streams an access unit every 100 ms and
                         closes the connection when no request came for 1.6 s

Access unit i (0-based) is one NAL unit: header 0x65 for i == 0 (IDR) else 0x41, followed by
2999 bytes of the value (i * 7 + k) % 256 at position k; units are cut into FU-A fragments of at
most 1000 payload bytes. Prints "PORT <n>" and then one line per request: "REQ <METHOD>
<authorization scheme or ->", and for PLAY "HDR <Range or -> <Scale or ->". Ends when its standard input closes.
"""
import argparse
import socket
import struct
import sys
import threading
import time

SDP = ("v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=scripted\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
       "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\n"
       "a=fmtp:96 packetization-mode=1\r\na=control:track1\r\n")


def access_unit(i):
    header = 0x65 if i == 0 else 0x41
    return bytes([header]) + bytes((i * 7 + k) % 256 for k in range(2999))


def fragments(nal, size=1000):
    indicator = (nal[0] & 0xE0) | 28
    kind = nal[0] & 0x1F
    body = nal[1:]
    pieces = [body[o:o + size] for o in range(0, len(body), size)]
    out = []
    for n, piece in enumerate(pieces):
        fu = kind
        if n == 0:
            fu |= 0x80
        if n == len(pieces) - 1:
            fu |= 0x40
        out.append(bytes([indicator, fu]) + piece)
    return out


class Connection:
    def __init__(self, sock, mode, out):
        self.sock = sock
        self.mode = mode
        self.out = out
        self.buffer = b""
        self.seq = 0
        self.last_request = time.monotonic()
        self.nonce = 0

    def read_request(self, timeout=None):
        self.sock.settimeout(timeout)
        while b"\r\n\r\n" not in self.buffer:
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                return None
            if not chunk:
                raise ConnectionError
            self.buffer += chunk
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        method = lines[0].split(" ")[0]
        headers = {}
        for line in lines[1:]:
            if ":" in line:
                k, v = line.split(":", 1)
                headers[k.strip().lower()] = v.strip()
        length = int(headers.get("content-length", "0"))
        while len(self.buffer) < length:
            self.buffer += self.sock.recv(65536)
        self.buffer = self.buffer[length:]
        auth = headers.get("authorization", "-").split(" ")[0]
        self.out(f"REQ {method} {auth}")
        if method == "PLAY":
            self.out(f"HDR {headers.get('range', '-')} {headers.get('scale', '-')}")
        self.last_request = time.monotonic()
        return method, headers

    def reply(self, headers, code="200 OK", extra="", body=""):
        text = f"RTSP/1.0 {code}\r\nCSeq: {headers.get('cseq', '0')}\r\n{extra}"
        if body:
            text += f"Content-Length: {len(body)}\r\n"
        self.sock.sendall((text + "\r\n" + body).encode("latin-1"))

    def send_unit(self, i, skip_middle=False):
        parts = fragments(access_unit(i))
        for n, part in enumerate(parts):
            self.seq = (self.seq + 1) & 0xFFFF
            if skip_middle and n == 1:
                continue
            marker = 0x80 if n == len(parts) - 1 else 0
            rtp = struct.pack("!BBHII", 0x80, marker | 96, self.seq, i * 3000, 0x1234) + part
            self.sock.sendall(b"$" + bytes([0]) + struct.pack("!H", len(rtp)) + rtp)

    def serve(self):
        timeout = "1" if self.mode == "keepalive" else "60"
        while True:
            request = self.read_request()
            method, headers = request
            if self.mode == "silence":
                continue
            if self.mode == "auth-loop":
                self.nonce += 1
                self.reply(headers, "401 Unauthorized",
                           f'WWW-Authenticate: Digest realm="scripted", nonce="n{self.nonce}"\r\n')
                continue
            if method == "OPTIONS":
                self.reply(headers, extra="Public: OPTIONS, DESCRIBE, SETUP, PLAY, PAUSE, TEARDOWN, GET_PARAMETER\r\n")
            elif method == "DESCRIBE":
                if self.mode == "teardown-before-setup":
                    self.sock.close()
                    return
                self.reply(headers, extra="Content-Type: application/sdp\r\n", body=SDP)
            elif method == "SETUP":
                self.reply(headers, extra=f"Session: 4242;timeout={timeout}\r\n"
                                          "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n")
            elif method == "PLAY":
                self.reply(headers, extra="Session: 4242\r\n")
                self.play()
                if self.mode in ("close-mid-stream", "recording-end"):
                    self.sock.close()
                    return
            elif method == "TEARDOWN":
                self.reply(headers)
                return
            else:
                self.reply(headers, extra="Session: 4242\r\n")

    def play(self):
        if self.mode in ("recording", "recording-end"):
            for i in range(5):
                self.send_unit(i)
        elif self.mode == "close-mid-stream":
            for i in range(3):
                self.send_unit(i)
        elif self.mode == "lost-fragment":
            for i in range(5):
                self.send_unit(i, skip_middle=(i == 2))
        elif self.mode == "keepalive":
            threading.Thread(target=self.stream_until_idle, daemon=True).start()

    def stream_until_idle(self):
        i = 0
        try:
            while time.monotonic() - self.last_request < 1.6:
                self.send_unit(i % 50)
                i += 1
                time.sleep(0.1)
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", required=True)
    args = parser.parse_args()
    lock = threading.Lock()

    def out(line):
        with lock:
            print(line, flush=True)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    out(f"PORT {listener.getsockname()[1]}")

    def accept_loop():
        while True:
            sock, _ = listener.accept()

            def run(s=sock):
                try:
                    Connection(s, args.mode, out).serve()
                except (ConnectionError, OSError):
                    pass
                finally:
                    s.close()

            threading.Thread(target=run, daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    sys.stdin.read()
    return 0


if __name__ == "__main__":
    sys.exit(main())
