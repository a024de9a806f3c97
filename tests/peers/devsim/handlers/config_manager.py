""""configManager": configuration tables by name."""

import copy

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


@handler("configManager.getConfig")
def get_config(device, request):
    p = params_of(request)
    name = p.get("name")
    tables = device.profile["config"]
    if name not in tables:
        return Reply.fail(ERR_INVALID_PARAM)
    table = tables[name]
    channel = p.get("channel")
    if isinstance(channel, int) and channel >= 0 and isinstance(table, list):
        if channel >= len(table):
            return Reply.fail(ERR_INVALID_PARAM)
        table = table[channel]
    return Reply(params={"table": table})


@handler("configManager.setConfig")
def set_config(device, request):
    p = params_of(request)
    name = p.get("name")
    if not isinstance(name, str) or not name or "table" not in p:
        return Reply.fail(ERR_INVALID_PARAM)
    tables = device.profile["config"]
    channel = p.get("channel")
    if isinstance(channel, int) and channel >= 0 and isinstance(tables.get(name), list):
        if channel >= len(tables[name]):
            return Reply.fail(ERR_INVALID_PARAM)
        tables[name][channel] = p["table"]
    else:
        tables[name] = p["table"]
    return Reply(params={"options": []})


@handler("configManager.getMemberNames")
def config_member_names(device, request):
    """The names of the configuration tables, in the profile's order."""
    return Reply(params={"names": list(device.profile["config"])})


@handler("configManager.restore")
def config_restore(device, request):
    """Puts the named tables back as the profile had them; an unknown name changes nothing."""
    names = params_of(request).get("names")
    if not isinstance(names, list) or not names:
        return Reply.fail(ERR_INVALID_PARAM)
    defaults = device.base_profile["config"]
    if any(not isinstance(n, str) or n not in defaults for n in names):
        return Reply.fail(ERR_INVALID_PARAM)
    for name in names:
        device.profile["config"][name] = copy.deepcopy(defaults[name])
    return Reply()


@handler("configManager.deleteFile")
def config_delete_file(device, request):
    """Drops every change: all tables as the profile had them."""
    device.profile["config"] = copy.deepcopy(device.base_profile["config"])
    return Reply()
