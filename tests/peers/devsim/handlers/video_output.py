""""devVideoOutput": the settings of each video output (profile member `matrix`.`outputs`,
`caps` and `settings`). Instances are made per output channel."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of
from .matrix import matrix_of


def output_of(device, request):
    found = device.instance(request, "devVideoOutput")
    if found is None:
        return None
    return matrix_of(device).get("outputs", {}).get(str(found.get("channel")))


@handler("devVideoOutput.factory.instance")
def instance(device, request):
    channel = params_of(request).get("channel")
    if str(channel) not in matrix_of(device).get("outputs", {}):
        return Reply(result=0)
    return Reply(result=device.new_instance("devVideoOutput", channel=channel))


def setting(key, check):
    """A setter that keeps params[key] (checked) among the output's settings."""
    def run(device, request):
        output = output_of(device, request)
        p = params_of(request)
        if output is None or not check(p):
            return Reply.fail(ERR_INVALID_PARAM)
        output.setdefault("settings", {})[key] = {k: v for k, v in p.items()}
        return Reply()
    return run


def four_ints(value):
    return isinstance(value, list) and len(value) == 4 and all(isinstance(v, int) for v in value)


ADAPTERS = ("AUTO", "VGA", "TV", "DVI")

handler("devVideoOutput.setMargin")(setting("margin", lambda p: four_ints(p.get("Rect"))))
handler("devVideoOutput.setColor")(setting("color", lambda p: all(
    isinstance(p.get(k), int) for k in ("birghtness", "contrast", "saturation", "hue"))))
handler("devVideoOutput.setBackgroundColor")(setting("background", lambda p: four_ints(p.get("color"))))
handler("devVideoOutput.setSize")(setting("size", lambda p: isinstance(p.get("size"), list) and len(p["size"]) == 2))
handler("devVideoOutput.setAdapter")(setting("adapter", lambda p: p.get("adapter") in ADAPTERS))
handler("devVideoOutput.layout")(setting("layout", lambda p: four_ints(p.get("src")) and four_ints(p.get("dest"))
                                          and isinstance(p.get("enable"), int) and not isinstance(p.get("enable"), bool)))


@handler("devVideoOutput.getAdapter")
def get_adapter(device, request):
    output = output_of(device, request)
    if output is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"adapter": output.get("settings", {}).get("adapter", {}).get("adapter", "AUTO")})


@handler("devVideoOutput.getCaps")
def get_caps(device, request):
    output = output_of(device, request)
    if output is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"caps": output.get("output_caps")})


@handler("devVideoOutput.destroy")
def destroy(device, request):
    device.instances.pop(request.get("object"), None)
    return Reply(result=True)
