""""log": the device's own operation log. The profile's "device_log" member says how many entries
the log starts with ("count"); the entries are made from it on first use and live in the running
profile, so a reset brings the full log back. Searches are named by a token and walk their
matches in order."""

from datetime import datetime

from .base import ERR_INVALID_PARAM, Reply, handler, params_of

ERR_NO_SEARCH = 0x10050001  # the token names no open search

TYPES = ("Reboot", "SetConfig", "Login")
USERS = ("admin", "operator")
FIRST = datetime(2024, 1, 1)


def entries(device):
    log = device.profile.setdefault("device_log", {})
    if "entries" not in log:
        log["entries"] = [made_entry(i) for i in range(int(log.get("count", 0)))]
    return log["entries"]


def made_entry(i):
    # One entry a minute from the first, so that the times sort like the numbers.
    minute = FIRST.replace(hour=i // 60 % 24, minute=i % 60, day=1 + i // 1440)
    return {"Time": minute.strftime("%Y-%m-%d %H:%M:%S"), "User": USERS[i % len(USERS)],
            "Type": TYPES[i % len(TYPES)], "Detail": "entry %d" % i}


def searches(device):
    return device.profile.setdefault("device_log", {}).setdefault("searches", {})


def parse_time(text):
    try:
        return datetime.strptime(text, "%Y-%m-%d %H:%M:%S")
    except (TypeError, ValueError):
        return None


@handler("log.startFind")
def start_find(device, request):
    condition = params_of(request).get("condition")
    if not isinstance(condition, dict):
        return Reply.fail(ERR_INVALID_PARAM)
    start, end = parse_time(condition.get("StartTime")), parse_time(condition.get("EndTime"))
    if start is None or end is None:
        return Reply.fail(ERR_INVALID_PARAM)
    types = condition.get("Types")
    matches = [i for i, e in enumerate(entries(device))
               if start <= parse_time(e["Time"]) <= end and (types is None or e["Type"] in types)]
    first = condition.get("StartNo", 0)
    table = searches(device)
    token = len(table) + 1
    table[str(token)] = {"matches": matches, "next": first if isinstance(first, int) and first > 0 else 0}
    return Reply(params={"token": token})


def search_of(device, request):
    return searches(device).get(str(params_of(request).get("token")))


@handler("log.doFind")
def do_find(device, request):
    search = search_of(device, request)
    count = params_of(request).get("count")
    if search is None or not isinstance(count, int) or count <= 0:
        return Reply.fail(ERR_NO_SEARCH if search is None else ERR_INVALID_PARAM)
    log = entries(device)
    page = [log[i] for i in search["matches"][search["next"]:search["next"] + count] if i < len(log)]
    search["next"] += len(page)
    return Reply(params={"items": page})


@handler("log.getCount")
def get_count(device, request):
    search = search_of(device, request)
    if search is None:
        return Reply.fail(ERR_NO_SEARCH)
    return Reply(params={"count": len(search["matches"])})


@handler("log.stopFind")
def stop_find(device, request):
    if searches(device).pop(str(params_of(request).get("token")), None) is None:
        return Reply.fail(ERR_NO_SEARCH)
    return Reply()


@handler("log.clear")
def clear(device, request):
    entries(device).clear()
    return Reply()


@handler("log.getCaps")
def get_caps(device, request):
    return Reply(params={"caps": {"MaxSize": 1024, "MaxPageSize": 100, "SupportStartNo": True,
                                  "SupportTypeFilter": True, "SupportTimeFilter": True}})
