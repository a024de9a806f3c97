"""One emulated device: its profile, the answers a test set, its faults and its record."""

import asyncio
import base64
import copy
import secrets

from . import handlers
from .records import RecordStore
from .handlers import Reply

# Faults that change how the next matching answer goes out, and their defaults.
ANSWER_FAULTS = ("split", "corrupt_magic", "oversized_header", "oversized_body",
                 "out_of_order", "missing_index", "garbage")
# Faults that replace the answer by an action on the connection.
ACTION_FAULTS = ("close", "reset")
MODE_FAULTS = ("mute", "delay")
FAULT_KINDS = ANSWER_FAULTS + ACTION_FAULTS + MODE_FAULTS


def b64decode(text):
    return base64.b64decode(text) if text else b""


def b64encode(data):
    return base64.b64encode(data).decode("ascii")


class Device:
    def __init__(self, index, profile):
        self.index = index
        self.rsa_key = None  # made on first use (multisec.key_pair) and kept across resets
        self.base_profile = profile
        self.port = 0
        self.login_port = None
        self.connections = set()
        self.changed = asyncio.Event()
        self.reset()

    # --- state -----------------------------------------------------------------------------

    def reset(self):
        self.profile = copy.deepcopy(self.base_profile)
        self.overrides = {}
        self.faults = []
        self.login_override = {1: None, 2: None}
        self.challenges = {}
        self.sessions = set()
        self.session_users = {}  # session -> {"user", "authority"} of its login
        self.next_object = 1
        self.instances = {}  # object id -> what a named or per-channel instance was made for
        self.instance_channels = {}  # object id -> the channel its factory request named
        self.subscriptions = {}  # SID -> {"object", "codes"}
        self.next_sid = 100
        self.records = RecordStore()
        self.reboots = 0
        self.shutdowns = 0
        self.upgrade = None  # the firmware transfer: size, received, state
        self.ptz = {}  # channel -> its PTZ camera (handlers/ptz.py)
        self.ptz_instances = {}  # PTZ object id -> channel
        self.peer_actions = []  # connections kicked out and peers blocked ("userManager")
        self.current_binary = b""  # binary part of the request being answered
        self.current_connection = None  # the connection it came on
        self.media = {}  # finders and readers by object id
        self.talks = {}  # "VideoTalkPeer" instances by object id (handlers/video_talk.py)
        self.files = None  # the file store (handlers/file_manager.py), made on first use
        self.backup = None  # the backup tasks (handlers/record_backup.py), made on first use
        self.packets = []
        self.messages = []
        self.events = []
        self.notify()

    def configure(self, changes):
        """Replaces top-level members of the running profile (users, authority, ...)."""
        from .profile import normalise
        merged = copy.deepcopy(self.profile)
        merged.update(copy.deepcopy(changes))
        self.profile = normalise(merged)

    def new_object_id(self):
        oid = self.next_object
        self.next_object += 1
        return oid

    def new_instance(self, service, **what):
        """An object id bound to what it was made for ({"service", "name"?, "channel"?})."""
        oid = self.new_object_id()
        self.instances[oid] = dict(what, service=service)
        return oid

    def instance(self, request, service):
        """What the request's "object" was made for, or None for an unknown object."""
        found = self.instances.get(request.get("object"))
        return found if found and found["service"] == service else None

    def new_subscription(self, object_id, codes):
        sid = self.next_sid
        self.next_sid += 1
        self.subscriptions[sid] = {"object": object_id, "codes": list(codes)}
        return sid

    def new_session_id(self):
        while True:
            sid = secrets.randbelow(0x7FFFFFFF) + 1
            if sid not in self.challenges and sid not in self.sessions:
                return sid

    def user(self, name):
        for u in self.profile["users"]:
            if u["name"] == name:
                return u
        return None

    # --- record ----------------------------------------------------------------------------

    def notify(self):
        self.changed.set()
        self.changed = asyncio.Event()

    def record_packet(self, conn_id, header, body):
        entry = {"conn": conn_id, "body": b64encode(body)}
        if header is None:
            entry["legacy"] = True
        else:
            entry["header"] = header.to_json()
        self.packets.append(entry)
        self.notify()

    def record_message(self, conn_id, header, json_bytes, binary, parsed):
        self.messages.append({
            "conn": conn_id, "request_id": header.request_id, "session": header.session,
            "method": parsed.get("method") if isinstance(parsed, dict) else None,
            "json": parsed, "text": json_bytes.decode("utf-8", "replace"),
            "binary": b64encode(binary)})
        self.notify()

    def annotate_message(self, **fields):
        """Adds to the record of the message being answered (the last one recorded: a
        message is answered as soon as it is recorded)."""
        if self.messages:
            self.messages[-1].update(fields)
            self.notify()

    def record_event(self, conn_id, kind, **extra):
        entry = {"conn": conn_id, "event": kind}
        entry.update(extra)
        self.events.append(entry)
        self.notify()

    # --- answers ---------------------------------------------------------------------------

    def set_answer(self, method, spec):
        mode = spec.get("mode", "answer")
        if mode == "default":
            self.overrides.pop(method, None)
            return
        if mode not in ("answer", "error", "none", "raw"):
            raise ValueError("unknown answer mode %r" % mode)
        entry = dict(spec)
        entry["mode"] = mode
        entry["binary"] = b64decode(spec.get("binary"))
        self.overrides[method] = entry

    def answer(self, method, request, logged_in):
        """The reply to a request, None for no answer, plus the override's send options."""
        entry = self.overrides.get(method)
        if entry is not None:
            times = entry.get("times")
            if times is not None:
                entry["times"] = times - 1
                if entry["times"] <= 0:
                    del self.overrides[method]
            opts = {k: entry[k] for k in ("cuts", "packet_size", "delay_ms") if k in entry}
            mode = entry["mode"]
            if mode == "none":
                return None, opts
            if mode == "error":
                return Reply.fail(int(entry.get("code", handlers.ERR_BAD_REQUEST)),
                                  entry.get("params")), opts
            if mode == "raw":
                return Reply(body=entry.get("body"), binary=entry["binary"]), opts
            return Reply(result=entry.get("result", True), params=entry.get("params"),
                         binary=entry["binary"]), opts
        if not logged_in:
            return Reply.fail(handlers.ERR_INVALID_SESSION), {}
        service = method.partition(".")[0]
        listed = self.profile["services"].get(service)
        fn = handlers.find(method)
        if listed is None or fn is None or (method not in listed
                                            and not method.endswith(".listMethod")):
            return Reply.fail(handlers.ERR_METHOD_NOT_FOUND), {}
        return fn(self, request), {}

    # --- faults ----------------------------------------------------------------------------

    def add_fault(self, spec):
        kind = spec.get("kind")
        if kind not in FAULT_KINDS:
            raise ValueError("unknown fault %r" % kind)
        fault = dict(spec)
        if "times" not in fault:
            fault["times"] = None if kind in MODE_FAULTS else 1
        self.faults.append(fault)

    def muted(self, method=None):
        for f in self.faults:
            if f["kind"] == "mute" and (f.get("on") is None or f.get("on") == method):
                return True
        return False

    def take_faults(self, method):
        """The faults that apply to the answer to `method`; one-shot faults are used up."""
        taken = []
        for f in list(self.faults):
            if f["kind"] == "mute":
                continue
            on = f.get("on")
            if on is not None and on != method:
                continue
            if on is None and f["kind"] in ACTION_FAULTS:
                continue
            taken.append(f)
            if f["times"] is not None:
                f["times"] -= 1
                if f["times"] <= 0:
                    self.faults.remove(f)
        return taken


def send_options(faults, base=None):
    """Turns faults into the options of Connection.send_message."""
    opts = dict(base or {})
    action = None
    for f in faults:
        kind = f["kind"]
        if kind == "delay":
            opts["delay_ms"] = opts.get("delay_ms", 0) + int(f.get("ms", 0))
        elif kind in ACTION_FAULTS:
            action = kind
        elif kind == "split":
            opts["split"] = list(f.get("offsets", []))
            opts["gap_ms"] = f.get("gap_ms", 10)
        elif kind == "corrupt_magic":
            opts.setdefault("patch", []).append((int(f.get("packet", 0)), "magic",
                                                 f.get("magic", "TNIX").encode("latin-1")))
        elif kind == "oversized_header":
            opts.setdefault("patch", []).append((int(f.get("packet", 0)), "header_len",
                                                 int(f.get("value", 0x10000))))
        elif kind == "oversized_body":
            opts.setdefault("patch", []).append((int(f.get("packet", 0)), "body_len",
                                                 int(f.get("value", 0x7FFFFFF0))))
        elif kind == "out_of_order":
            opts["order"] = f.get("order")
            if "cuts" in f:
                opts["cuts"] = f["cuts"]
        elif kind == "missing_index":
            opts.setdefault("drop", []).append(int(f.get("index", 1)))
            if "cuts" in f:
                opts["cuts"] = f["cuts"]
        elif kind == "garbage":
            opts["garbage"] = garbage_bytes(f)
    return opts, action


def garbage_bytes(spec):
    if "hex" in spec:
        return bytes.fromhex(spec["hex"])
    return secrets.token_bytes(int(spec.get("length", 64)))
