""""alarm" and the alarm host's other services: slots, arming and bypass with a password
checked by its digest, bells, outputs, sub-systems, states, capabilities and the stored
event log. The host's state lives in the running profile's "alarm" member, so a reset
brings back the profile's own."""

from . import digest_forms
from .base import ERR_INVALID_PARAM, Reply, handler, params_of

ERR_PASSWORD = 0x10040001  # the arming password is wrong

ARM_MODES = ("Disarming", "Arming", "ForceArming")
BYPASS_MODES = ("Bypass", "Normal", "Isolated")


def state(device):
    return device.profile.setdefault("alarm", {})


@handler("alarm.getInSlots")
def alarm_in_slots(device, request):
    return Reply(params={"inputs": device.profile["channels"]["alarm_inputs"]})


@handler("alarm.getOutSlots")
def alarm_out_slots(device, request):
    return Reply(params={"outputs": device.profile["channels"]["alarm_outputs"]})


def password_ok(device, request):
    """Whether "pwd" is the digest of the session user's password in the form of the
    authority type the session logged in with."""
    session = device.session_users.get(request.get("session"))
    if session is None:
        return False
    account = device.user(session["user"])
    if account is None:
        return False
    expected = digest_forms.arming_digest(session["authority"], session["user"], account["password"],
                                          device.profile["realm"])
    return expected is not None and params_of(request).get("pwd") == expected


@handler("alarm.setArmMode")
def set_arm_mode(device, request):
    if not password_ok(device, request):
        return Reply.fail(ERR_PASSWORD)
    mode = params_of(request).get("mode")
    if mode not in ARM_MODES:
        return Reply.fail(ERR_INVALID_PARAM)
    state(device)["arm_mode"] = mode
    return Reply()


@handler("alarm.setBypassMode")
def set_bypass_mode(device, request):
    if not password_ok(device, request):
        return Reply.fail(ERR_PASSWORD)
    p = params_of(request)
    mode = p.get("mode")
    if mode not in BYPASS_MODES:
        return Reply.fail(ERR_INVALID_PARAM)
    zones = state(device).setdefault("bypass", {"Local": {}, "Extended": {}})
    channels = p.get("channels") if isinstance(p.get("channels"), dict) else {}
    for kind in ("Local", "Extended"):
        for ch in channels.get(kind, []):
            zones.setdefault(kind, {})[str(ch)] = mode
    return Reply()


@handler("alarm.getBypassMode")
def get_bypass_mode(device, request):
    zones = state(device).get("bypass", {})
    channels = params_of(request).get("channels") or {}
    modes = {}
    for kind in ("Local", "Extended"):
        if kind in channels:
            modes[kind] = [zones.get(kind, {}).get(str(ch), "Normal") for ch in channels[kind]]
    return Reply(params={"modes": modes})


def bell(device, request, ringing):
    ch = params_of(request).get("channel")
    if not isinstance(ch, int) or ch < 0:
        return Reply.fail(ERR_INVALID_PARAM)
    state(device).setdefault("bells", {})[str(ch)] = ringing
    return Reply()


@handler("alarm.startAlarmBell")
def start_bell(device, request):
    return bell(device, request, True)


@handler("alarm.stopAlarmBell")
def stop_bell(device, request):
    return bell(device, request, False)


@handler("alarm.setAlarmOut")
def set_alarm_out(device, request):
    p = params_of(request)
    ch = p.get("channel")
    if not isinstance(ch, int) or not 0 <= ch < device.profile["channels"]["alarm_outputs"] \
            or p.get("action") not in ("on", "off"):
        return Reply.fail(ERR_INVALID_PARAM)
    state(device).setdefault("outputs", {})[str(ch)] = p["action"] == "on"
    return Reply()


@handler("alarm.setSilentAlarm")
def set_silent_alarm(device, request):
    state(device)["silent_alarms"] = state(device).get("silent_alarms", 0) + 1
    return Reply()


@handler("alarm.getChannelsState")
def channels_state(device, request):
    s = state(device)
    ins = device.profile["channels"]["alarm_inputs"]
    outs = device.profile["channels"]["alarm_outputs"]
    bells = s.get("bell_count", 1)
    states = {"In": [str(i) in s.get("inputs_active", []) for i in range(ins)],
              "Out": [s.get("outputs", {}).get(str(i), False) for i in range(outs)],
              "Bell": [s.get("bells", {}).get(str(i), False) for i in range(bells)],
              "ExIn": s.get("ex_in", []), "ExOut": s.get("ex_out", [])}
    return Reply(params={"states": states})


@handler("alarm.getExAlarmChannels")
def ex_alarm_channels(device, request):
    s = state(device)
    return Reply(params={"in": s.get("ex_channels_in", []), "out": s.get("ex_channels_out", [])})


@handler("alarm.getActivateDefenceArea")
def activated_areas(device, request):
    s = state(device)
    return Reply(params={"defenceAreas": s.get("activated", []), "exDefenceAreas": []})


@handler("alarm.getSubSystem")
def get_sub_system(device, request):
    subs = state(device).get("subsystems", {})
    return Reply(params={"State": ["active" if subs[k] else "inactive" for k in sorted(subs, key=int)]})


@handler("alarm.getFaultState")
def get_fault_state(device, request):
    return Reply(params={"faultState": state(device).get("faults", {})})


@handler("alarm.getDefenceState")
def get_defence_state(device, request):
    areas = state(device).get("defence_states", [])
    wanted = params_of(request).get("channel", [-1])
    if wanted == [-1]:
        return Reply(params={"state": areas})
    return Reply(params={"state": [areas[c] if 0 <= c < len(areas) else "Close" for c in wanted]})


@handler("alarm.getAlarmCaps")
def alarm_caps(device, request):
    return Reply(params={"caps": state(device).get("caps", {})})


@handler("alarm.getExAlarmBoxCaps")
def ex_box_caps(device, request):
    boxes = state(device).get("boxes", [])
    ch = params_of(request).get("channel")
    if not isinstance(ch, int) or not 0 <= ch < len(boxes):
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"caps": boxes[ch]})


@handler("alarm.getExAlarmCaps")
def ex_alarm_caps(device, request):
    return Reply(params={"caps": state(device).get("ex_caps", {})})


@handler("alarmSubSystem.factory.instance")
def sub_system_instance(device, request):
    ch = params_of(request).get("channel")
    if str(ch) not in state(device).get("subsystems", {}):
        return Reply.fail(ERR_INVALID_PARAM)
    oid = device.new_object_id()
    state(device).setdefault("subsystem_objects", {})[str(oid)] = ch
    return Reply(result=oid)


def sub_system_of(device, request):
    return state(device).get("subsystem_objects", {}).get(str(request.get("object")))


@handler("alarmSubSystem.setActive")
def sub_system_set_active(device, request):
    ch = sub_system_of(device, request)
    active = params_of(request).get("active")
    if ch is None or not isinstance(active, bool):
        return Reply.fail(ERR_INVALID_PARAM)
    state(device)["subsystems"][str(ch)] = active
    return Reply()


@handler("alarmSubSystem.getActiveStatus")
def sub_system_status(device, request):
    ch = sub_system_of(device, request)
    if ch is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"active": state(device)["subsystems"][str(ch)]})


@handler("commPort.getDeviceCount")
def comm_port_count(device, request):
    if params_of(request).get("type") != "AlarmKeyboard":
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"count": state(device).get("keyboards", 0)})


@handler("commPort.getNumberOfPorts")
def comm_port_ports(device, request):
    if device.instance(request, "commPort") is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"ports": state(device).get("serial_ports", 0)})


@handler("commPort.factory.instance")
def comm_port_instance(device, request):
    return Reply(result=device.new_instance("commPort"))


@handler("LogFunc.getEventLog")
def event_log(device, request):
    event = state(device).get("event_log", {}).get(str(params_of(request).get("eventID")))
    if event is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"eventInfo": event})


@handler("RPCTest.autoInspection")
def auto_inspection(device, request):
    state(device)["inspections"] = state(device).get("inspections", 0) + 1
    return Reply()
