""""LowRateWPAN": the wireless peripherals coded into an alarm host, and the attachment to
their notifications ("client.notifyLowRateWPAN", pushed by the test with the push command).
The coded devices live in the running profile's "wpan" member."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


def coded(device):
    return device.profile.setdefault("wpan", [])


def same_device(entry, info):
    return entry.get("ID") == info.get("ID") and entry.get("IDH", 0) == info.get("IDH", 0)


@handler("LowRateWPAN.add")
def add(device, request):
    info = params_of(request).get("info")
    if not isinstance(info, dict) or not isinstance(info.get("ID"), int):
        return Reply.fail(ERR_INVALID_PARAM)
    devices = coded(device)
    if any(same_device(d, info) for d in devices):
        return Reply.fail(ERR_INVALID_PARAM)
    devices.append(dict(info))
    return Reply()


@handler("LowRateWPAN.modify")
def modify(device, request):
    info = params_of(request).get("info")
    for entry in coded(device):
        if isinstance(info, dict) and same_device(entry, info):
            entry.update(info)
            return Reply()
    return Reply.fail(ERR_INVALID_PARAM)


@handler("LowRateWPAN.remove")
def remove(device, request):
    p = params_of(request)
    devices = coded(device)
    kept = [d for d in devices if not same_device(d, p)]
    if len(kept) == len(devices):
        return Reply.fail(ERR_INVALID_PARAM)
    devices[:] = kept
    return Reply()


@handler("LowRateWPAN.removeAll")
def remove_all(device, request):
    coded(device).clear()
    return Reply()


@handler("LowRateWPAN.getCodeIDNum")
def code_id_num(device, request):
    return Reply(params={"totalNum": len(coded(device))})


@handler("LowRateWPAN.getCodeIDList")
def code_id_list(device, request):
    p = params_of(request)
    start, num = p.get("startIndex", 0), p.get("num", 0)
    if not isinstance(start, int) or not isinstance(num, int) or start < 0 or num < 0:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"info": coded(device)[start:start + num]})


@handler("LowRateWPAN.attach")
def attach(device, request):
    sid = device.new_subscription(request.get("object"), ["LowRateWPAN"])
    return Reply(params={"SID": sid})


@handler("LowRateWPAN.detach")
def detach(device, request):
    sid = params_of(request).get("SID")
    if device.subscriptions.pop(sid, None) is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply()
