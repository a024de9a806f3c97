""""CabinLed": the sign's clock, play state, content, time schedules and character encoding,
kept in the running profile's "cabin_led" member."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


def sign(device):
    return device.profile.setdefault("cabin_led", {"synced": 0, "action": None, "content": None,
                                                   "schedules": {}, "encoding": 1})


@handler("CabinLed.syncTime")
def sync_time(device, request):
    sign(device)["synced"] += 1
    return Reply()


@handler("CabinLed.playControl")
def play_control(device, request):
    action = params_of(request).get("action")
    if action not in (0, 1, 2, 3, 4, 5, 6, 7, 255):
        return Reply.fail(ERR_INVALID_PARAM)
    sign(device)["action"] = action
    return Reply()


@handler("CabinLed.modifyContent")
def modify_content(device, request):
    content = params_of(request).get("content")
    if not isinstance(content, dict):
        return Reply.fail(ERR_INVALID_PARAM)
    sign(device)["content"] = content
    return Reply()


@handler("CabinLed.getContent")
def get_content(device, request):
    return Reply(params={"content": sign(device)["content"] or {}})


@handler("CabinLed.setTimeSchedule")
def set_schedule(device, request):
    p = params_of(request)
    if not isinstance(p.get("index"), int):
        return Reply.fail(ERR_INVALID_PARAM)
    sign(device)["schedules"][str(p["index"])] = list(p.get("TimeSection", []))
    return Reply()


@handler("CabinLed.getTimeSchedule")
def get_schedule(device, request):
    index = params_of(request).get("index")
    return Reply(params={"TimeSection": sign(device)["schedules"].get(str(index), [])})


@handler("CabinLed.getCharacterEncoding")
def character_encoding(device, request):
    return Reply(params={"encoding": sign(device)["encoding"]})
