""""LogicDeviceManager" and "upgrader": camera states and firmware upgrade."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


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
