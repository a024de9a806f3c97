""""split": the split screen of each video output (profile member `matrix`.`outputs`, keyed by
the output's channel number as text): its mode and group, its capabilities and the source of
each window. Instances are made per output channel."""

import copy

from .base import ERR_INVALID_PARAM, Reply, handler, params_of
from .matrix import matrix_of


def output_of(device, request):
    found = device.instance(request, "split")
    if found is None:
        return None
    return matrix_of(device).get("outputs", {}).get(str(found.get("channel")))


def on_output(fn):
    """Runs the handler with the output of the request's instance; an unknown one is refused."""
    def run(device, request):
        output = output_of(device, request)
        if output is None:
            return Reply.fail(ERR_INVALID_PARAM)
        return fn(device, request, output)
    return run


@handler("split.factory.instance")
def instance(device, request):
    channel = params_of(request).get("channel")
    if str(channel) not in matrix_of(device).get("outputs", {}):
        return Reply(result=0)
    return Reply(result=device.new_instance("split", channel=channel))


@handler("split.getMode")
@on_output
def get_mode(device, request, output):
    return Reply(params={"mode": output["mode"], "group": output.get("group", 0)})


@handler("split.setMode")
@on_output
def set_mode(device, request, output):
    p = params_of(request)
    if p.get("mode") not in output["caps"]["Modes"] or not isinstance(p.get("group"), int):
        return Reply.fail(ERR_INVALID_PARAM)
    output["mode"] = p["mode"]
    output["group"] = p["group"]
    return Reply()


@handler("split.getGroupCount")
@on_output
def get_group_count(device, request, output):
    mode = params_of(request).get("mode")
    if mode not in output["caps"]["Modes"]:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"count": output.get("groups", {}).get(mode, 1)})


@handler("split.getWindowCount")
@on_output
def get_window_count(device, request, output):
    return Reply(params={"count": len(output.get("sources", []))})


@handler("split.getCaps")
@on_output
def get_caps(device, request, output):
    return Reply(params={"caps": output["caps"]})


def window_of(request, output):
    window = params_of(request).get("window")
    sources = output.setdefault("sources", [])
    if not isinstance(window, int) or not 0 <= window < output["caps"].get("DisplaySources", len(sources)):
        return None
    while len(sources) <= window:
        sources.append(None)
    return window


@handler("split.getSource")
@on_output
def get_source(device, request, output):
    window = window_of(request, output)
    if window is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"source": output["sources"][window]})


@handler("split.setSource")
@on_output
def set_source(device, request, output):
    """A source with a "DeviceInfo" is kept as the device would show it again: the remote
    device's address and port stand for its id."""
    window = window_of(request, output)
    p = params_of(request)
    if window is None or "source" not in p:
        return Reply.fail(ERR_INVALID_PARAM)
    source = p["source"]
    if isinstance(source, dict):
        source = copy.deepcopy(source)
        info = source.get("DeviceInfo")
        if isinstance(info, dict) and "Device" not in source:
            source["Device"] = "%s:%s" % (info.get("Address"), info.get("Port"))
    output["sources"][window] = source
    output["saved"] = False
    return Reply()


@handler("split.saveSources")
@on_output
def save_sources(device, request, output):
    output["saved"] = True
    return Reply()


@handler("split.destroy")
def destroy(device, request):
    device.instances.pop(request.get("object"), None)
    return Reply(result=True)
