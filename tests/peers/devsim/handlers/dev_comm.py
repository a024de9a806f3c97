""""devComm": the device-communication service of one serial channel of an alarm host
(profile member `alarm`.`dev_comm`, keyed by the channel number as text: the "caps" object of
"devComm.getCaps"). Instances are made per channel; the channel arrives as an unsigned number,
and one the host does not have gets no instance."""

from .alarm import state
from .base import ERR_INVALID_PARAM, Reply, handler, params_of


@handler("devComm.factory.instance")
def instance(device, request):
    channel = params_of(request).get("channel")
    if not isinstance(channel, int) or str(channel) not in state(device).get("dev_comm", {}):
        return Reply(result=0)
    return Reply(result=device.new_instance("devComm", channel=channel))


@handler("devComm.getCaps")
def get_caps(device, request):
    found = device.instance(request, "devComm")
    if found is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"caps": state(device)["dev_comm"][str(found["channel"])]})
