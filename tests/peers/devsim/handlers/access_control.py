""""accessControl": doors with a state and a work mode, and the lock's version. A door
instance stands for the channel it was made for (-1: every door). The doors live in the
running profile's "doors" member, one {"status", "mode"} per channel."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of

WORK_MODES = ("Normal", "ShutLock", "Unused", "OpenDoorContinue")


def doors(device):
    if "doors" not in device.profile:
        count = device.profile["channels"].get("doors", 0)
        device.profile["doors"] = [{"status": "Close", "mode": "Normal"} for _ in range(count)]
    return device.profile["doors"]


def door_of(device, request):
    """The door of the request's instance, or None for an instance of every door."""
    channel = device.instance_channels.get(request.get("object"), -1)
    table = doors(device)
    return table[channel] if 0 <= channel < len(table) else None


@handler("accessControl.factory.instance")
def instance(device, request):
    channel = params_of(request).get("channel", -1)
    if not isinstance(channel, int) or channel >= len(doors(device)):
        return Reply.fail(ERR_INVALID_PARAM)
    oid = device.new_object_id()
    device.instance_channels[oid] = channel
    return Reply(result=oid)


@handler("accessControl.openDoor")
def open_door(device, request):
    door = params_of(request).get("DoorIndex")
    if not isinstance(door, int) or not 0 <= door < device.profile["channels"]["doors"]:
        return Reply.fail(ERR_INVALID_PARAM)
    doors(device)[door]["status"] = "Open"
    return Reply()


@handler("accessControl.closeDoor")
def close_door(device, request):
    door = door_of(device, request)
    if door is not None:
        door["status"] = "Close"
    return Reply()


@handler("accessControl.getDoorStatus")
def door_status(device, request):
    door = door_of(device, request)
    if door is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"Info": {"status": door["status"]}})


@handler("accessControl.setDoorWorkMode")
def set_work_mode(device, request):
    mode = params_of(request).get("mode")
    if mode not in WORK_MODES:
        return Reply.fail(ERR_INVALID_PARAM)
    door = door_of(device, request)
    for d in ([door] if door is not None else doors(device)):
        d["mode"] = mode
    return Reply()


@handler("accessControl.getDoorWorkMode")
def get_work_mode(device, request):
    door = door_of(device, request)
    if door is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"mode": door["mode"]})


@handler("accessControl.captureFingerprint")
def capture_fingerprint(device, request):
    info = params_of(request).get("info")
    if not isinstance(info, dict) or not isinstance(info.get("ReaderID"), str):
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply()


@handler("accessControl.getLockVersion")
def lock_version(device, request):
    lock = device.profile.get("lock", {})
    return Reply(params={"version": {"Version": lock.get("version", ""),
                                     "BuildDate": lock.get("build_date", "")}})


@handler("accessControlManager.getCaps")
def manager_caps(device, request):
    return Reply(params={"caps": {"AccessControlChannels": device.profile["channels"].get("doors", 0)}})
