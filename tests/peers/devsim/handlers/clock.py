""""global": the device clock (the session methods of "global" are the connection's own)."""

import datetime
import re

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


def parse_clock(text):
    """"y-m-d h:m:s" (one- or more-digit fields) as six numbers, or None."""
    m = re.fullmatch(r"(\d{1,4})-(\d{1,2})-(\d{1,2}) (\d{1,2}):(\d{1,2}):(\d{1,2})", text or "")
    if not m:
        return None
    fields = [int(g) for g in m.groups()]
    try:
        datetime.datetime(*fields)
    except ValueError:
        return None
    return fields


@handler("global.getCurrentTime")
def get_current_time(device, request):
    return Reply(params={"time": device.profile["clock"]})


@handler("global.setCurrentTime")
def set_current_time(device, request):
    fields = parse_clock(params_of(request).get("time"))
    if fields is None:
        return Reply.fail(ERR_INVALID_PARAM)
    device.profile["clock"] = "%04d-%02d-%02d %02d:%02d:%02d" % tuple(fields)
    return Reply()
