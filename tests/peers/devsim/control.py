"""The control channel: one JSON command per line in, one JSON reply per line out."""

import asyncio
import json
import time

from . import multisec, tnip
from .handlers import device_log, file_manager, record_backup, video_talk
from .device import ACTION_FAULTS, b64decode, garbage_bytes, send_options


class CommandError(Exception):
    pass


class Control:
    def __init__(self, emulator):
        self.emu = emulator

    async def serve(self, reader, writer):
        try:
            while True:
                line = await reader.readline()
                if not line:
                    break
                if not line.strip():
                    continue
                reply = await self.execute(line)
                writer.write(json.dumps(reply).encode("utf-8") + b"\n")
                await writer.drain()
        except (ConnectionError, OSError):
            pass
        finally:
            writer.close()

    async def execute(self, line):
        try:
            cmd = json.loads(line)
            if not isinstance(cmd, dict) or not isinstance(cmd.get("cmd"), str):
                raise CommandError("a command is an object with a \"cmd\" member")
            fn = getattr(self, "cmd_" + cmd["cmd"], None)
            if fn is None:
                raise CommandError("unknown command %r" % cmd["cmd"])
            result = await fn(cmd)
            reply = {"ok": True}
            reply.update(result or {})
            return reply
        except (CommandError, ValueError, KeyError, TypeError) as exc:
            return {"ok": False, "error": str(exc)}

    def device(self, cmd):
        index = cmd.get("device", 0)
        if not isinstance(index, int) or not 0 <= index < len(self.emu.devices):
            raise CommandError("no device %r" % (index,))
        return self.emu.devices[index]

    def targets(self, cmd):
        """The connections a command acts on: one by "conn", one session, or all."""
        dev = self.device(cmd)
        conns = [c for c in dev.connections if not c.closed]
        if "conn" in cmd:
            conns = [c for c in conns if c.id == cmd["conn"]]
        elif "session" in cmd:
            conns = [c for c in conns if c.session == cmd["session"] and c.logged_in]
        return sorted(conns, key=lambda c: c.id)

    # --- commands --------------------------------------------------------------------------

    async def cmd_ports(self, cmd):
        return self.emu.describe()

    async def cmd_reset(self, cmd):
        devices = [self.device(cmd)] if "device" in cmd else self.emu.devices
        for dev in devices:
            for conn in list(dev.connections):
                await conn.shutdown()
            dev.reset()
        return {}

    async def cmd_configure(self, cmd):
        self.device(cmd).configure(cmd.get("profile", {}))
        return {}

    async def cmd_set_answer(self, cmd):
        self.device(cmd).set_answer(cmd["method"], cmd)
        return {}

    async def cmd_set_multisec(self, cmd):
        """Changes the secure-request settings ("cipher", "answer", "key_bits", "asymmetric");
        replies with the public key text the device now gives."""
        dev = self.device(cmd)
        settings = dict(dev.profile["multisec"])
        for key in ("cipher", "answer", "key_bits", "asymmetric"):
            if key in cmd:
                settings[key] = cmd[key]
        dev.configure({"multisec": settings})
        return {"pub": multisec.pub_text(dev)}

    async def cmd_records(self, cmd):
        """The device's record sets by name, each a list of records in record-number order,
        and the card numbers whose repeat-enter state was cleared."""
        store = self.device(cmd).records
        return {"sets": store.to_json(), "repeat_enter_cleared": list(store.repeat_enter_cleared)}

    async def cmd_media_file(self, cmd):
        """A recorded file of the recorder's index by path: its record and its bytes."""
        from .handlers import media_files
        f = media_files.find_file(self.device(cmd), cmd.get("path"))
        if f is None:
            raise CommandError("no recorded file %r" % cmd.get("path"))
        return {"length": f["length"], "type": f["type"],
                "hex": media_files.file_bytes(f["path"], f["length"]).hex()}

    async def cmd_set_login(self, cmd):
        dev = self.device(cmd)
        for stage in (1, 2):
            key = "stage%d" % stage
            if key in cmd:
                value = cmd[key]
                if value not in (None, "default", "accept", "none") and not (
                        isinstance(value, dict) and isinstance(value.get("error"), int)):
                    raise CommandError("%s: default, accept, none or {\"error\": code}" % key)
                dev.login_override[stage] = None if value == "default" else value
        return {}

    async def cmd_fault(self, cmd):
        dev = self.device(cmd)
        spec = {k: v for k, v in cmd.items() if k not in ("cmd", "device", "conn", "session")}
        kind = spec.get("kind")
        immediate = spec.get("on") is None and kind in ACTION_FAULTS + ("garbage",)
        if not immediate:
            dev.add_fault(spec)
            return {}
        conns = self.targets(cmd)
        for conn in conns:
            if kind == "garbage":
                await conn.write_raw([garbage_bytes(spec)])
            else:
                await conn.act(kind, 0)
        return {"connections": [c.id for c in conns]}

    async def cmd_clear_faults(self, cmd):
        self.device(cmd).faults.clear()
        return {}

    async def cmd_push(self, cmd):
        """Sends a notification to logged-in sessions (all, or the one named)."""
        body = cmd.get("json")
        text = cmd.get("text")
        if text is not None:
            json_bytes = text.encode("utf-8")
        else:
            json_bytes = json.dumps(body, ensure_ascii=False).encode("utf-8") + b"\n"
        binary = b64decode(cmd.get("binary"))
        opts, _ = send_options(cmd.get("faults", []))
        for key in ("cuts", "packet_size"):
            if key in cmd:
                opts[key] = cmd[key]
        conns = [c for c in self.targets(cmd) if c.logged_in]
        for conn in conns:
            await conn.send_message(json_bytes, binary, cmd.get("request_id", 0),
                                    conn.session, opts)
        return {"connections": [c.id for c in conns]}

    async def cmd_push_events(self, cmd):
        """Sends a "client.notifyEventStream" of `events` for subscription `sid` (the newest
        one without it) to the logged-in connections, with the push options."""
        dev = self.device(cmd)
        sid = cmd.get("sid")
        if sid is None:
            if not dev.subscriptions:
                raise ValueError("no subscription")
            sid = max(dev.subscriptions)
        push = {k: v for k, v in cmd.items() if k not in ("cmd", "events", "sid", "json", "text")}
        push["json"] = {"method": "client.notifyEventStream",
                        "params": {"SID": sid, "eventList": list(cmd.get("events", []))}}
        reply = await self.cmd_push(push)
        reply["sid"] = sid
        return reply

    async def cmd_subscriptions(self, cmd):
        dev = self.device(cmd)
        return {"subscriptions": [{"sid": sid, "object": s["object"], "codes": s["codes"]}
                                  for sid, s in sorted(dev.subscriptions.items())]}

    async def cmd_sessions(self, cmd):
        dev = self.device(cmd)
        return {"connections": [{"conn": c.id, "port": c.port_role, "session": c.session,
                                 "logged_in": c.logged_in, "user": c.user}
                                for c in sorted(dev.connections, key=lambda c: c.id)]}

    async def cmd_record(self, cmd):
        dev = self.device(cmd)
        return {"packets": dev.packets[cmd.get("since_packet", 0):],
                "messages": dev.messages[cmd.get("since_message", 0):],
                "events": dev.events[cmd.get("since_event", 0):]}

    async def cmd_wait(self, cmd):
        """Waits until the record holds `count` messages of `method` (or events of `event`,
        or packets), or the time-out passes; answers with what it saw."""
        dev = self.device(cmd)
        count = cmd.get("count", 1)
        deadline = time.monotonic() + cmd.get("timeout_ms", 5000) / 1000.0
        while True:
            seen = self._count(dev, cmd)
            if seen >= count:
                return {"seen": seen}
            left = deadline - time.monotonic()
            if left <= 0:
                return {"ok": False, "seen": seen, "error": "timed out"}
            changed = dev.changed
            try:
                await asyncio.wait_for(changed.wait(), left)
            except asyncio.TimeoutError:
                pass

    @staticmethod
    def _count(dev, cmd):
        if "method" in cmd:
            # A request inside a secure request counts under its own method too.
            return sum(1 for m in dev.messages if m["method"] == cmd["method"]
                       or (m.get("inner") or {}).get("method") == cmd["method"])
        if "event" in cmd:
            return sum(1 for e in dev.events if e["event"] == cmd["event"])
        return len(dev.packets)

    async def cmd_state(self, cmd):
        """What the device now holds: its configuration tables, its accounts and groups, how
        often it was asked to reboot, the firmware transfer, its PTZ cameras and open PTZ
        instances, the connections it was asked to kick out or block, a matrix's outputs and face board, its operation log, its talk instances, its file store and its backup tasks."""
        dev = self.device(cmd)
        return {"config": dev.profile["config"], "users": dev.profile["users"],
                "groups": dev.profile.get("groups", []), "reboots": dev.reboots,
                "shutdowns": dev.shutdowns, "upgrade": dev.upgrade,
                "ptz": {str(k): v for k, v in dev.ptz.items()},
                "ptz_instances": len(dev.ptz_instances), "peer_actions": dev.peer_actions,
                "doors": dev.profile.get("doors"), "cabin_led": dev.profile.get("cabin_led"),
                "wpan": dev.profile.get("wpan"), "matrix": dev.profile.get("matrix"),
                "log": device_log.entries(dev), "file_store": file_manager.summary(dev),
                "backup": record_backup.summary(dev), "talks": video_talk.describe(dev)}

    async def cmd_stop(self, cmd):
        self.emu.stopped.set()
        return {}
