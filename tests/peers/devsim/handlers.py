"""What a device answers to each RPC method: one handler per method name.

A handler gets the device and the request's JSON object and returns a Reply.
Handlers run only for methods that the device's profile lists; a test can replace
any answer at run time (Device.overrides), which wins over the handler."""

import copy
import datetime
import re

from . import multisec

ERR_BAD_REQUEST = 0x10000001
ERR_METHOD_NOT_FOUND = 0x10000002
ERR_INVALID_SESSION = 0x10000003
ERR_INVALID_PARAM = 0x10000004

# Refusals of the second login stage and the challenge of the first.
LOGIN_CHALLENGE = 0x1003000F
LOGIN_USER_NOT_EXIST = 0x10030006
LOGIN_PASSWORD_WRONG = 0x10030007
LOGIN_LOCKED = 0x10030008
LOGIN_BLACKLISTED = 0x10030009

MESSAGES = {
    ERR_BAD_REQUEST: "Bad request",
    ERR_METHOD_NOT_FOUND: "Method not found",
    ERR_INVALID_SESSION: "Invalid session",
    ERR_INVALID_PARAM: "Invalid parameter",
    LOGIN_CHALLENGE: "Login challenge",
    LOGIN_USER_NOT_EXIST: "User not exist",
    LOGIN_PASSWORD_WRONG: "Password not valid",
    LOGIN_LOCKED: "Account locked",
    LOGIN_BLACKLISTED: "Account in blacklist",
}


class Reply:
    """One answer: "result", optional "params", optional "error", optional binary part."""

    __slots__ = ("result", "params", "error", "binary", "body")

    def __init__(self, result=True, params=None, error=None, binary=b"", body=None):
        self.result = result
        self.params = params
        self.error = error
        self.binary = binary
        self.body = body  # a complete JSON value sent as it is, when set

    @classmethod
    def fail(cls, code, params=None):
        return cls(result=False, params=params, error=code)

    def to_json(self, request_id, session):
        if self.body is not None:
            return self.body
        out = {"id": request_id, "result": self.result, "session": session}
        if self.params is not None:
            out["params"] = self.params
        if self.error is not None:
            out["error"] = {"code": self.error, "message": MESSAGES.get(self.error, "Error")}
        return out


HANDLERS = {}
SUFFIX_HANDLERS = {}


def session_valid(device, request):
    sid = request.get("session")
    return isinstance(sid, int) and sid in device.sessions


def handler(method):
    def register(fn):
        HANDLERS[method] = fn
        return fn
    return register


def suffix_handler(suffix):
    """For methods every service has: "<service>.listMethod" and the like."""
    def register(fn):
        SUFFIX_HANDLERS[suffix] = fn
        return fn
    return register


def find(method):
    fn = HANDLERS.get(method)
    if fn is not None:
        return fn
    service, _, rest = method.partition(".")
    return SUFFIX_HANDLERS.get(rest)


def params_of(request):
    p = request.get("params")
    return p if isinstance(p, dict) else {}


@suffix_handler("listMethod")
def list_method(device, request):
    service = request["method"].partition(".")[0]
    return Reply(params={"method": list(device.profile["services"].get(service, []))})


@suffix_handler("factory.instance")
def factory_instance(device, request):
    return Reply(result=device.new_object_id())


@suffix_handler("destroy")
def destroy(device, request):
    return Reply(result=True)


@handler("magicBox.getDeviceClass")
def device_class(device, request):
    return Reply(params={"type": device.profile["identity"]["class"]})


@handler("magicBox.getDeviceType")
def device_type(device, request):
    return Reply(params={"type": device.profile["identity"]["type"]})


@handler("magicBox.getSerialNo")
def serial_no(device, request):
    return Reply(params={"sn": device.profile["identity"]["serial"]})


@handler("magicBox.getSoftwareVersion")
def software_version(device, request):
    ident = device.profile["identity"]
    return Reply(params={"version": {"Version": ident["software_version"],
                                     "BuildDate": ident["build_date"],
                                     "WebVersion": ident["web_version"]}})


@handler("magicBox.getHardwareVersion")
def hardware_version(device, request):
    return Reply(params={"version": device.profile["identity"]["hardware_version"]})


@handler("magicBox.getProductDefinition")
def product_definition(device, request):
    name = params_of(request).get("name")
    defs = device.profile["product_definitions"]
    if name not in defs:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"definition": defs[name]})


@handler("devVideoInput.factory.getCollect")
def video_inputs(device, request):
    return Reply(params={"channels": device.profile["channels"]["video_inputs"]})


@handler("devVideoOutput.factory.getCollect")
def video_outputs(device, request):
    return Reply(params={"channels": device.profile["channels"]["video_outputs"]})


@handler("alarm.getInSlots")
def alarm_in_slots(device, request):
    return Reply(params={"inputs": device.profile["channels"]["alarm_inputs"]})


@handler("alarm.getOutSlots")
def alarm_out_slots(device, request):
    return Reply(params={"outputs": device.profile["channels"]["alarm_outputs"]})


@handler("configManager.getConfig")
def get_config(device, request):
    p = params_of(request)
    name = p.get("name")
    tables = device.profile["config"]
    if name not in tables:
        return Reply.fail(ERR_INVALID_PARAM)
    table = tables[name]
    channel = p.get("channel")
    if isinstance(channel, int) and channel >= 0 and isinstance(table, list):
        if channel >= len(table):
            return Reply.fail(ERR_INVALID_PARAM)
        table = table[channel]
    return Reply(params={"table": table})


@handler("configManager.setConfig")
def set_config(device, request):
    p = params_of(request)
    name = p.get("name")
    if not isinstance(name, str) or not name or "table" not in p:
        return Reply.fail(ERR_INVALID_PARAM)
    tables = device.profile["config"]
    channel = p.get("channel")
    if isinstance(channel, int) and channel >= 0 and isinstance(tables.get(name), list):
        if channel >= len(tables[name]):
            return Reply.fail(ERR_INVALID_PARAM)
        tables[name][channel] = p["table"]
    else:
        tables[name] = p["table"]
    return Reply(params={"options": []})


@handler("configManager.getMemberNames")
def config_member_names(device, request):
    """The names of the configuration tables, in the profile's order."""
    return Reply(params={"names": list(device.profile["config"])})


@handler("configManager.restore")
def config_restore(device, request):
    """Puts the named tables back as the profile had them; an unknown name changes nothing."""
    names = params_of(request).get("names")
    if not isinstance(names, list) or not names:
        return Reply.fail(ERR_INVALID_PARAM)
    defaults = device.base_profile["config"]
    if any(not isinstance(n, str) or n not in defaults for n in names):
        return Reply.fail(ERR_INVALID_PARAM)
    for name in names:
        device.profile["config"][name] = copy.deepcopy(defaults[name])
    return Reply()


@handler("configManager.deleteFile")
def config_delete_file(device, request):
    """Drops every change: all tables as the profile had them."""
    device.profile["config"] = copy.deepcopy(device.base_profile["config"])
    return Reply()


def parse_clock(text):
    """"y-m-d h:m:s" (one- or more-digit fields) as six numbers, or None."""
    m = re.fullmatch(r"(\d{1,4})-(\d{1,2})-(\d{1,2}) (\d{1,2}):(\d{1,2}):(\d{1,2})", text or "")
    if not m:
        return None
    fields = [int(g) for g in m.groups()]
    try:
        datetime.datetime(*fields)
    except ValueError:
        return None
    return fields


@handler("global.getCurrentTime")
def get_current_time(device, request):
    return Reply(params={"time": device.profile["clock"]})


@handler("global.setCurrentTime")
def set_current_time(device, request):
    fields = parse_clock(params_of(request).get("time"))
    if fields is None:
        return Reply.fail(ERR_INVALID_PARAM)
    device.profile["clock"] = "%04d-%02d-%02d %02d:%02d:%02d" % tuple(fields)
    return Reply()


@handler("accessControl.openDoor")
def open_door(device, request):
    door = params_of(request).get("DoorIndex")
    if not isinstance(door, int) or not 0 <= door < device.profile["channels"]["doors"]:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply()


@handler("accessControl.closeDoor")
def close_door(device, request):
    return Reply()


@handler("eventManager.attach")
def event_attach(device, request):
    """Subscribes the instance of the request's "object" to "codes" and answers a new SID."""
    codes = params_of(request).get("codes")
    if not isinstance(codes, list) or not codes or not all(isinstance(c, str) for c in codes):
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"SID": device.new_subscription(request.get("object"), codes)})


@handler("eventManager.detach")
def event_detach(device, request):
    sid = params_of(request).get("SID")
    if sid not in device.subscriptions:
        return Reply.fail(ERR_INVALID_PARAM)
    del device.subscriptions[sid]
    return Reply()


@handler("eventManager.getCaps")
def event_caps(device, request):
    return Reply(params={"caps": {"AlarmOutEnable": True, "BeepEnable": False,
                                  "SupportAccessControl": device.profile["channels"].get("doors", 0) > 0}})


@handler("Security.getEncryptInfo")
def get_encrypt_info(device, request):
    settings = device.profile["multisec"]
    return Reply(params={"asymmetric": settings["asymmetric"], "pub": multisec.pub_text(device),
                         "cipher": list(settings["cipher"])})


@handler("system.multiSec")
def multi_sec(device, request):
    """Opens the wrapped request, answers it as if it had come plain, and seals the answer
    (or sends it plain, as the profile's "multisec"."answer" says)."""
    try:
        inner, key, cbc, label = multisec.open_request(device, params_of(request))
    except multisec.MultiSecError as exc:
        device.annotate_message(inner={"error": str(exc)})
        return Reply.fail(ERR_INVALID_PARAM)
    device.annotate_message(inner={"method": inner["method"], "json": inner, "cipher": label})
    reply, _ = device.answer(inner["method"], inner, session_valid(device, inner))
    if reply is None:
        return None
    if device.profile["multisec"]["answer"] == "plain":
        return reply
    answer = reply.to_json(inner.get("id", 0), inner.get("session", 0))
    return Reply(params={"content": multisec.seal_answer(key, cbc, answer)})


# --- users --------------------------------------------------------------------------------

# Refusals of "userManager.modifyPassword".
USER_OLD_PASSWORD_WRONG = 0x10040010
USER_RESERVED = 0x10040011
USER_IN_USE = 0x10040012
MESSAGES.update({USER_OLD_PASSWORD_WRONG: "Old password not valid",
                 USER_RESERVED: "Reserved account", USER_IN_USE: "Account in use"})


@handler("userManager.getUserInfoAll")
def user_info_all(device, request):
    """The accounts without their passwords, as a device lists them."""
    users = []
    for i, u in enumerate(device.profile["users"]):
        users.append({"Id": i + 1, "Name": u["name"], "Group": u.get("group", "admin"),
                      "Memo": u.get("memo", ""), "Reserved": bool(u.get("reserved", False))})
    return Reply(params={"users": users})


@handler("userManager.modifyPassword")
def modify_password(device, request):
    p = params_of(request)
    name, new, old = p.get("name"), p.get("pwd"), p.get("pwdOld")
    if not all(isinstance(v, str) for v in (name, new, old)) or not new:
        return Reply.fail(ERR_INVALID_PARAM)
    account = device.user(name)
    if account is None:
        return Reply.fail(LOGIN_USER_NOT_EXIST)
    if account.get("in_use"):
        return Reply.fail(USER_IN_USE)
    if account.get("reserved_password"):
        return Reply.fail(USER_RESERVED)
    if account["password"] != old:
        return Reply.fail(USER_OLD_PASSWORD_WRONG)
    account["password"] = new
    return Reply()


# --- device control and state -------------------------------------------------------------

@handler("magicBox.reboot")
def reboot(device, request):
    device.reboots += 1
    return Reply()


CAMERA_STATES = ("Unknown", "Connecting", "Connected", "Unconnected", "Empty")


@handler("LogicDeviceManager.getCameraState")
def camera_state(device, request):
    """Every video input's state; the profile's channels.camera_states overrides them."""
    states = device.profile["channels"].get("camera_states")
    if states is None:
        states = ["Connected"] * device.profile["channels"]["video_inputs"]
    return Reply(params={"states": [{"channel": i, "connectionState": s}
                                    for i, s in enumerate(states)]})


# --- firmware upgrade ---------------------------------------------------------------------

@handler("upgrader.prepare")
def upgrade_prepare(device, request):
    size = params_of(request).get("size")
    if not isinstance(size, int) or size <= 0:
        return Reply.fail(ERR_INVALID_PARAM)
    device.upgrade = {"size": size, "received": 0, "state": "Receiving", "polls": 0}
    return Reply()


@handler("upgrader.upload")
def upgrade_upload(device, request):
    """Takes the next piece of the file from the request's binary part."""
    state = device.upgrade
    offset = params_of(request).get("offset")
    if state is None or offset != state["received"]:
        return Reply.fail(ERR_INVALID_PARAM)
    state["received"] += len(device.current_binary)
    if state["received"] >= state["size"]:
        state["state"] = "Upgrading"
    return Reply()


@handler("upgrader.getState")
def upgrade_state(device, request):
    """"Upgrading" for the profile's upgrade.polls answers after the whole file came, then
    "Succeeded" or "Failed" as its upgrade.outcome says."""
    state = device.upgrade
    if state is None:
        return Reply(params={"state": "Idle"})
    if state["state"] == "Upgrading":
        settings = device.profile.get("upgrade", {})
        state["polls"] += 1
        if state["polls"] > settings.get("polls", 1):
            state["state"] = "Failed" if settings.get("outcome") == "fail" else "Succeeded"
    return Reply(params={"state": state["state"], "received": state["received"]})
