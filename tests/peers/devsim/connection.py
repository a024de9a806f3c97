"""One TCP connection to a device: packet reading, login, answers and faults."""

import asyncio
import itertools
import json
import secrets
import socket
import struct

from . import digest, handlers, tnip
from .device import send_options
from .handlers import Reply

_conn_ids = itertools.count(1)

# A client packet bigger than this is no TNIP packet: the connection is dropped.
MAX_CLIENT_BODY = tnip.MAX_BODY


class Connection:
    def __init__(self, device, reader, writer, port_role):
        self.id = next(_conn_ids)
        self.device = device
        self.reader = reader
        self.writer = writer
        self.port_role = port_role  # "main" (the first port) or "login" (the probe's port)
        self.session = 0
        self.logged_in = False
        self.user = None
        self.reassembler = tnip.Reassembler()
        self.write_lock = asyncio.Lock()
        self.tasks = set()
        self.closed = False
        sock = writer.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    # --- reading ---------------------------------------------------------------------------

    async def run(self):
        dev = self.device
        dev.connections.add(self)
        dev.record_event(self.id, "connect", port=self.port_role)
        try:
            while not self.closed:
                first = await self.reader.readexactly(tnip.HEADER_LEN)
                if tnip.is_legacy(first):
                    dev.record_packet(self.id, None, first)
                    self.on_legacy(first)
                    continue
                header = tnip.Header.unpack(first)
                if header.body_len > MAX_CLIENT_BODY:
                    dev.record_packet(self.id, header, b"")
                    dev.record_event(self.id, "bad_packet",
                                     reason="body length %d" % header.body_len)
                    break
                body = await self.reader.readexactly(header.body_len)
                dev.record_packet(self.id, header, body)
                done = self.reassembler.feed(header, body)
                if done is None:
                    continue
                if done[0] == "error":
                    dev.record_event(self.id, "bad_message", reason=done[1],
                                     request_id=header.request_id)
                    continue
                _, header, json_bytes, binary = done
                self.on_message(header, json_bytes, binary)
        except (asyncio.IncompleteReadError, ConnectionError, OSError):
            pass
        finally:
            await self.shutdown()

    async def shutdown(self):
        if not self.closed:
            self.closed = True
            try:
                self.writer.close()
            except Exception:
                pass
        for t in list(self.tasks):
            t.cancel()
        if self in self.device.connections:
            self.device.connections.discard(self)
            self.device.record_event(self.id, "disconnect")

    def on_legacy(self, packet):
        dev = self.device
        mode = dev.profile["probe"]
        if not tnip.is_probe(packet) or mode in ("ignore", "off") or dev.muted():
            return
        if mode == "redirect" and dev.login_port:
            self.spawn(self.write_raw([tnip.probe_reply(dev.login_port)]))
        else:
            self.spawn(self.write_raw([tnip.probe_reply(0, accept=False)]))

    def on_message(self, header, json_bytes, binary):
        dev = self.device
        try:
            request = json.loads(json_bytes.decode("utf-8", "surrogateescape"), strict=False)
        except ValueError:
            request = None
        dev.record_message(self.id, header, json_bytes, binary, request)
        if not isinstance(request, dict) or not isinstance(request.get("method"), str):
            self.reply(header, "", 0, Reply.fail(handlers.ERR_BAD_REQUEST), {})
            return
        method = request["method"]
        rid = request.get("id", 0)
        if dev.muted(method):
            return
        faults = dev.take_faults(method)
        opts, action = send_options(faults)
        if action is not None:
            self.spawn(self.act(action, opts.get("delay_ms", 0)))
            return
        if method == "global.login":
            reply = self.login(request)
            if reply is None:
                return
            self.reply(header, method, rid, reply, opts)
            return
        logged_in = self.session_valid(request)
        if method == "global.keepAlive" and logged_in and method not in dev.overrides:
            timeout = handlers.params_of(request).get("timeout", 60)
            self.reply(header, method, rid, Reply(params={"timeout": timeout}), opts)
            return
        if method == "global.logout" and logged_in and method not in dev.overrides:
            dev.sessions.discard(request["session"])
            self.reply(header, method, rid, Reply(), opts, then_close=True)
            return
        dev.current_binary = binary
        dev.current_connection = self
        try:
            reply, extra = dev.answer(method, request, logged_in)
        except Exception as exc:  # a handler's fault must not end the connection
            dev.record_event(self.id, "handler_error", method=method, reason=repr(exc))
            reply, extra = Reply.fail(handlers.ERR_BAD_REQUEST), {}
        if reply is None:
            return
        opts.update({k: v for k, v in extra.items() if k != "delay_ms"})
        if "delay_ms" in extra:
            opts["delay_ms"] = opts.get("delay_ms", 0) + int(extra["delay_ms"])
        self.reply(header, method, rid, reply, opts, then_close=reply.close_after)

    def session_valid(self, request):
        sid = request.get("session")
        return isinstance(sid, int) and sid in self.device.sessions

    # --- login -----------------------------------------------------------------------------

    def login(self, request):
        dev = self.device
        params = handlers.params_of(request)
        second = "authorityType" in params or bool(params.get("password"))
        stage = 2 if second else 1
        override = dev.login_override.get(stage)
        if override == "none":
            return None
        user = params.get("userName")
        if stage == 1:
            sid = dev.new_session_id()
            if override == "accept":
                self.accept(sid, user)
                return Reply(params={})
            if isinstance(override, dict) and "error" in override:
                return Reply.fail(int(override["error"]))
            challenge = {"realm": dev.profile["realm"], "random": str(secrets.randbelow(10**10)),
                         "encryption": dev.profile["authority"], "user": user}
            dev.challenges[sid] = challenge
            self.session = sid
            return Reply(result=False, error=handlers.LOGIN_CHALLENGE,
                         params={"realm": challenge["realm"], "random": challenge["random"],
                                 "encryption": challenge["encryption"]})
        sid = request.get("session")
        if override == "accept":
            self.accept(sid if isinstance(sid, int) and sid else dev.new_session_id(), user)
            return Reply()
        if isinstance(override, dict) and "error" in override:
            return Reply.fail(int(override["error"]))
        # A challenge answers one second stage only, whatever its outcome.
        challenge = dev.challenges.pop(sid, None) if isinstance(sid, int) else None
        if challenge is None:
            return Reply.fail(handlers.ERR_INVALID_SESSION)
        account = dev.user(user) if isinstance(user, str) else None
        if account is None:
            return Reply.fail(handlers.LOGIN_USER_NOT_EXIST)
        if account.get("locked"):
            return Reply.fail(handlers.LOGIN_LOCKED)
        if account.get("blacklisted"):
            return Reply.fail(handlers.LOGIN_BLACKLISTED)
        expected = digest.expected_login(challenge["encryption"], user, account,
                                         challenge["realm"], challenge["random"])
        if expected is None or params.get("password") != expected:
            return Reply.fail(handlers.LOGIN_PASSWORD_WRONG)
        self.accept(sid, user)
        return Reply()

    def accept(self, sid, user):
        self.session = sid
        self.logged_in = True
        self.user = user
        self.device.sessions.add(sid)
        self.device.session_users[sid] = {"user": user, "authority": self.device.profile["authority"]}
        self.device.record_event(self.id, "login", session=sid, user=user)

    # --- writing ---------------------------------------------------------------------------

    def spawn(self, coro):
        task = asyncio.get_running_loop().create_task(coro)
        self.tasks.add(task)
        task.add_done_callback(self.tasks.discard)
        return task

    def reply(self, header, method, rid, reply, opts, then_close=False):
        # A data connection that did not log in itself answers with the request's session.
        session = self.session or header.session
        body = reply.to_json(rid, session)
        data = json.dumps(body, ensure_ascii=False, separators=(", ", " : ")).encode("utf-8") + b"\n"
        self.spawn(self.send_message(data, reply.binary, header.request_id, session, opts,
                                     then_close))

    async def send_message(self, json_bytes, binary, request_id, session, opts,
                           then_close=False):
        delay = opts.get("delay_ms", 0)
        if delay:
            await asyncio.sleep(delay / 1000.0)
        packets = tnip.build_packets(json_bytes, binary, session=session,
                                     request_id=request_id, cuts=opts.get("cuts"),
                                     packet_size=opts.get("packet_size") or tnip.MAX_BODY)
        raw = [(h.index, h.pack() + body) for h, body in packets]
        for index, field, value in opts.get("patch", []):
            if index < len(raw):
                raw[index] = (raw[index][0], patch_header(raw[index][1], field, value))
        if "order" in opts and len(raw) > 1:
            order = opts["order"] or [1, 0] + list(range(2, len(raw)))
            raw = [raw[i] for i in order if 0 <= i < len(raw)]
        drop = set(opts.get("drop", []))
        raw = [p for i, p in raw if i not in drop]
        stream = opts.get("garbage", b"") + b"".join(raw)
        chunks = split_stream(stream, opts.get("split"))
        await self.write_raw(chunks, opts.get("gap_ms", 0))
        if then_close:
            await self.act("close", 0)

    async def write_raw(self, chunks, gap_ms=0):
        if self.device.muted():
            return
        async with self.write_lock:
            for i, chunk in enumerate(chunks):
                if self.closed:
                    return
                if i and gap_ms:
                    await asyncio.sleep(gap_ms / 1000.0)
                self.writer.write(chunk)
                try:
                    await self.writer.drain()
                except (ConnectionError, OSError):
                    return

    async def act(self, action, delay_ms):
        if delay_ms:
            await asyncio.sleep(delay_ms / 1000.0)
        if self.closed:
            return
        if action == "reset":
            sock = self.writer.get_extra_info("socket")
            if sock is not None:
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.closed = True
            self.writer.transport.abort()
        else:
            async with self.write_lock:
                try:
                    await self.writer.drain()
                except (ConnectionError, OSError):
                    pass
            self.closed = True
            self.writer.close()
        self.device.record_event(self.id, "closed_by_device", how=action)


def patch_header(packet, field, value):
    out = bytearray(packet)
    if field == "magic":
        out[4:8] = value[:4].ljust(4, b"\0")
    elif field == "header_len":
        struct.pack_into("<I", out, 0, value & 0xFFFFFFFF)
    elif field == "body_len":
        struct.pack_into("<I", out, 16, value & 0xFFFFFFFF)
    return bytes(out)


def split_stream(stream, offsets):
    if not offsets:
        return [stream]
    points = [0] + sorted({o for o in offsets if 0 < o < len(stream)}) + [len(stream)]
    return [stream[a:b] for a, b in zip(points, points[1:])]
