""""devVideoInput" and "devAudioEncode" capabilities, each on an instance made per channel."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


@handler("devVideoInput.factory.instance")
def video_input_instance(device, request):
    channel = params_of(request).get("channel")
    if not isinstance(channel, int) or not 0 <= channel < device.profile["channels"]["video_inputs"]:
        return Reply(result=0)
    return Reply(result=device.new_instance("devVideoInput", channel=channel))


@handler("devVideoInput.getCaps")
def video_input_caps(device, request):
    made = device.instance(request, "devVideoInput")
    caps = device.profile["media_caps"]["video_inputs"]
    if made is None or made["channel"] >= len(caps):
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"caps": caps[made["channel"]]})


@handler("devAudioEncode.factory.instance")
def audio_encode_instance(device, request):
    p = params_of(request)
    channel = p.get("channel")
    if not isinstance(channel, int) or not 0 <= channel < max(1, device.profile["channels"]["video_inputs"]):
        return Reply(result=0)
    if p.get("stream") not in ("Main", "Extra1", "Extra2", "Extra3", "Auto"):
        return Reply(result=0)
    return Reply(result=device.new_instance("devAudioEncode", channel=channel, stream=p["stream"]))


@handler("devAudioEncode.getFormatCaps")
def audio_formats(device, request):
    if device.instance(request, "devAudioEncode") is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"formats": list(device.profile["media_caps"]["audio_formats"])})
