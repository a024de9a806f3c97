""""eventManager": event subscription."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


@handler("eventManager.attach")
def event_attach(device, request):
    """Subscribes the instance of the request's "object" to "codes" and answers a new SID."""
    codes = params_of(request).get("codes")
    if not isinstance(codes, list) or not codes or not all(isinstance(c, str) for c in codes):
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"SID": device.new_subscription(request.get("object"), codes)})


@handler("eventManager.detach")
def event_detach(device, request):
    sid = params_of(request).get("SID")
    if sid not in device.subscriptions:
        return Reply.fail(ERR_INVALID_PARAM)
    del device.subscriptions[sid]
    return Reply()


@handler("eventManager.getCaps")
def event_caps(device, request):
    return Reply(params={"caps": {"AlarmOutEnable": True, "BeepEnable": False,
                                  "SupportAccessControl": device.profile["channels"].get("doors", 0) > 0}})
