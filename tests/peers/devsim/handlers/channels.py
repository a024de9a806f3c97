""""devVideoInput" and "devVideoOutput": the channel collections."""

from .base import Reply, handler


@handler("devVideoInput.factory.getCollect")
def video_inputs(device, request):
    return Reply(params={"channels": device.profile["channels"]["video_inputs"]})


@handler("devVideoOutput.factory.getCollect")
def video_outputs(device, request):
    return Reply(params={"channels": device.profile["channels"]["video_outputs"]})
