""""LogicDeviceManager" and "upgrader": camera states and firmware upgrade."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


@handler("magicBox.reboot")
def reboot(device, request):
    """With the profile's "restart_drops" the device answers and then drops the connection,
    as a restarting device does; it takes logins again at once."""
    device.reboots += 1
    return Reply(close_after=bool(device.profile.get("restart_drops")))


@handler("magicBox.shutdown")
def shutdown(device, request):
    device.shutdowns += 1
    return Reply(close_after=bool(device.profile.get("restart_drops")))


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
# Two clients speak to the upgrader: one announces the size and uploads at offsets
# ("prepare" {size}, "upload"), the other prepares without a size and appends pieces that
# carry their own length and the file's total ("appendData"), then asks for "execute".

@handler("upgrader.prepare")
def upgrade_prepare(device, request):
    size = params_of(request).get("size")
    if size is not None and (not isinstance(size, int) or size <= 0):
        return Reply.fail(ERR_INVALID_PARAM)
    device.upgrade = {"size": size, "received": 0, "state": "Receiving", "polls": 0, "pieces": []}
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


@handler("upgrader.appendData")
def upgrade_append(device, request):
    """One piece: "length" must be the binary part's size and "totalLength" the same every time."""
    state = device.upgrade
    p = params_of(request)
    length, total = p.get("length"), p.get("totalLength")
    if (state is None or state["state"] != "Receiving" or length != len(device.current_binary)
            or not isinstance(total, int) or total <= 0 or state["size"] not in (None, total)
            or state["received"] + length > total):
        return Reply.fail(ERR_INVALID_PARAM)
    state["size"] = total
    state["received"] += length
    state["pieces"].append({"length": length, "totalLength": total})
    return Reply()


@handler("upgrader.execute")
def upgrade_execute(device, request):
    """Installs a file that came whole; the profile's upgrade.outcome "fail" refuses it."""
    state = device.upgrade
    if state is None or state["size"] is None or state["received"] != state["size"]:
        return Reply.fail(ERR_INVALID_PARAM)
    if device.profile.get("upgrade", {}).get("outcome") == "fail":
        state["state"] = "Failed"
        return Reply.fail(ERR_INVALID_PARAM)
    state["state"] = "Upgrading"
    return Reply()


@handler("upgrader.cancel")
def upgrade_cancel(device, request):
    if device.upgrade is None:
        return Reply.fail(ERR_INVALID_PARAM)
    device.upgrade["state"] = "Cancelled"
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
