""""accessControl": doors."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


@handler("accessControl.openDoor")
def open_door(device, request):
    door = params_of(request).get("DoorIndex")
    if not isinstance(door, int) or not 0 <= door < device.profile["channels"]["doors"]:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply()


@handler("accessControl.closeDoor")
def close_door(device, request):
    return Reply()
