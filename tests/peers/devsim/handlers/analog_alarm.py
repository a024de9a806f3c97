""""analogAlarm": the analog alarm inputs of an alarm host (profile member `alarm`.`analog_caps`,
the "caps" object of the capability query). The query is spelled "AnalogAlarm.getCaps", with a
capital A, so it is listed under the service "AnalogAlarm" while its instances are made and ended
by "analogAlarm"."""

from .alarm import state
from .base import ERR_INVALID_PARAM, Reply, handler


@handler("analogAlarm.factory.instance")
def instance(device, request):
    return Reply(result=device.new_instance("analogAlarm"))


@handler("AnalogAlarm.getCaps")
def get_caps(device, request):
    if device.instance(request, "analogAlarm") is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"caps": state(device).get("analog_caps", {})})
