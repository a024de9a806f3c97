""""faceBoard": power supplies, batteries, temperature sensors and fans (profile member
`matrix`.`face_board`)."""

from .base import Reply, handler
from .matrix import matrix_of


def board(device):
    return matrix_of(device).get("face_board", {})


@handler("faceBoard.getPowerState")
def power_state(device, request):
    b = board(device)
    return Reply(params={"state": {"Power": b.get("power", []), "Battery": b.get("battery", [])}})


@handler("faceBoard.getTemperature")
def temperature(device, request):
    return Reply(params={"temperature": board(device).get("temperature", {})})


@handler("faceBoard.getFanSpeed")
def fan_speed(device, request):
    return Reply(params={"speed": board(device).get("fans", {})})
