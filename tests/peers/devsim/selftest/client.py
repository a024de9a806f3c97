"""A raw-socket client and the emulator process for the self-tests.

The client is written here from the wire layout alone and does not use the
emulator's own packet code, so that a fault there is not hidden by the same fault here."""

import base64
import hashlib
import json
import os
import socket
import struct
import subprocess
import sys

PEERS_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TIMEOUT = 5.0


class Emulator:
    def __init__(self, *args):
        self.proc = subprocess.Popen(
            [sys.executable, "-m", "devsim", "--exit-on-stdin-eof"] + list(args),
            cwd=PEERS_DIR, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the emulator did not start")
        self.info = json.loads(line)
        self.control = socket.create_connection(("127.0.0.1", self.info["control"]), TIMEOUT)
        self.control_file = self.control.makefile("rb")

    def port(self, device=0, login=False):
        return self.info["devices"][device]["login_port" if login else "port"]

    def command(self, cmd, **kw):
        kw["cmd"] = cmd
        self.control.sendall(json.dumps(kw).encode() + b"\n")
        return json.loads(self.control_file.readline())

    def ok(self, cmd, **kw):
        reply = self.command(cmd, **kw)
        if not reply.get("ok"):
            raise AssertionError("%s failed: %s" % (cmd, reply))
        return reply

    def close(self):
        self.control_file.close()
        self.control.close()
        self.proc.stdin.close()
        self.proc.wait(TIMEOUT)
        self.proc.stdout.close()


def header(session, request_id, body_len, index, json_total, binary_total, magic=b"TNIP"):
    return struct.pack("<I4sIIIIII", 32, magic, session, request_id, body_len, index,
                       json_total, binary_total)


def parse_header(data):
    f = struct.unpack("<I4sIIIIII", data[:32])
    return {"header_len": f[0], "magic": f[1], "session": f[2], "request_id": f[3],
            "body_len": f[4], "index": f[5], "json_total": f[6], "binary_total": f[7]}


def md5_upper(text):
    return hashlib.md5(text.encode()).hexdigest().upper()


def password_for(kind, user, password, realm, random):
    if kind == "Default":
        return md5_upper("%s:%s:%s" % (user, random, md5_upper("%s:%s:%s" % (user, realm, password))))
    if kind == "OldDigest":
        d = hashlib.md5(password.encode()).digest()
        alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        return "".join(alphabet[(d[2 * i] + d[2 * i + 1]) % 62] for i in range(8))
    if kind == "Basic":
        return base64.b64encode(("%s:%s" % (user, password)).encode()).decode()
    raise ValueError(kind)


class Client:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), TIMEOUT)
        self.session = 0

    def close(self):
        self.sock.close()

    def send_raw(self, data):
        self.sock.sendall(data)

    def send(self, obj, request_id, binary=b"", session=None, cuts=None):
        body = json.dumps(obj).encode() + b"\n"
        payload = body + binary
        starts = [0] + (cuts or list(range(32768, len(payload), 32768)))
        sid = self.session if session is None else session
        for i, start in enumerate(starts):
            end = starts[i + 1] if i + 1 < len(starts) else len(payload)
            chunk = payload[start:end]
            self.sock.sendall(header(sid, request_id, len(chunk), i, len(body), len(binary)) + chunk)

    def read_exact(self, n):
        data = b""
        while len(data) < n:
            part = self.sock.recv(n - len(data))
            if not part:
                raise ConnectionError("closed after %d of %d bytes" % (len(data), n))
            data += part
        return data

    def read_packet(self):
        head = parse_header(self.read_exact(32))
        return head, self.read_exact(head["body_len"])

    def read_message(self):
        """Reads packets until one message is whole; returns (headers, json, binary)."""
        heads, body = [], b""
        while True:
            head, part = self.read_packet()
            heads.append(head)
            body += part
            if len(body) >= head["json_total"] + head["binary_total"]:
                j = head["json_total"]
                return heads, json.loads(body[:j]), body[j:]

    def call(self, method, request_id, params=None, **kw):
        msg = {"method": method, "id": request_id, "session": self.session}
        if params is not None:
            msg["params"] = params
        self.send(msg, request_id, **kw)
        return self.read_message()

    def login(self, user, password, kind=None):
        """Both stages; returns the second answer. `kind` defaults to what the device asks."""
        self.send({"method": "global.login", "id": 1,
                   "params": {"userName": user, "password": "", "clientType": "Test",
                              "ipAddr": "127.0.0.1", "stochasticId": 1}}, 1, session=0)
        heads, first, _ = self.read_message()
        challenge = first["params"]
        kind = kind or challenge["encryption"]
        self.session = first["session"]
        self.send({"method": "global.login", "id": 2, "session": self.session,
                   "params": {"userName": user, "clientType": "Test", "ipAddr": "127.0.0.1",
                              "authorityType": challenge["encryption"],
                              "password": password_for(kind, user, password, challenge["realm"],
                                                       challenge["random"])}}, 2)
        return first, self.read_message()[1]
