""""alarm": the alarm input and output slots."""

from .base import Reply, handler


@handler("alarm.getInSlots")
def alarm_in_slots(device, request):
    return Reply(params={"inputs": device.profile["channels"]["alarm_inputs"]})


@handler("alarm.getOutSlots")
def alarm_out_slots(device, request):
    return Reply(params={"outputs": device.profile["channels"]["alarm_outputs"]})
