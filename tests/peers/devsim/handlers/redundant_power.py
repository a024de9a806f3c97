""""redundantPower": the state of each redundant power supply (the profile's "redundant_power"
member, a list of {"Switch": "On" | "Off" | "Fault"})."""

from .base import Reply, handler


@handler("redundantPower.getState")
def get_state(device, request):
    return Reply(params={"state": device.profile.get("redundant_power", [])})
