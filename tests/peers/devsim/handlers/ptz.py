""""ptz": one PTZ camera per video input, whose position moves with the commands and which
keeps presets, tours, patterns and a home position. An instance names a channel."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of

MENU_KEYS = ("Up", "Down", "Left", "Right", "Enter", "Esc", "Menu", "Exit")


def new_camera():
    return {"position": [0.0, 0.0, 0.0], "home": [0.0, 0.0, 0.0], "speed": None, "moving": None,
            "focus": 0.0, "iris": 0.0, "presets": {}, "tours": {}, "patterns": {},
            "recording": None, "replaying": None, "touring": None, "auto_tour": False,
            "menu": [], "aux": {}, "restarts": 0}


def vector(value):
    """Three numbers, or None."""
    if (isinstance(value, list) and len(value) == 3
            and all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value)):
        return [float(v) for v in value]
    return None


def camera_of(device, request):
    channel = device.ptz_instances.get(request.get("object"))
    return None if channel is None else device.ptz.setdefault(channel, new_camera())


def command(method):
    """A handler on an open instance: fn(camera, params) -> None for success, or a Reply."""
    def register(fn):
        @handler(method)
        def run(device, request):
            camera = camera_of(device, request)
            if camera is None:
                return Reply.fail(ERR_INVALID_PARAM)
            return fn(camera, params_of(request)) or Reply()
        return fn
    return register


def moved(camera, position, speed=None):
    camera["position"] = position
    camera["speed"] = speed
    if camera["recording"] is not None:
        camera["patterns"][camera["recording"]]["moves"].append(list(position))


def index_of(params, key="index"):
    value = params.get(key)
    return value if isinstance(value, int) and not isinstance(value, bool) else None


@handler("ptz.factory.instance")
def instance(device, request):
    channel = params_of(request).get("channel")
    if not isinstance(channel, int) or not 0 <= channel < device.profile["channels"]["video_inputs"]:
        return Reply.fail(ERR_INVALID_PARAM)
    oid = device.new_object_id()
    device.ptz_instances[oid] = channel
    device.ptz.setdefault(channel, new_camera())
    return Reply(result=oid)


@handler("ptz.destroy")
def destroy(device, request):
    if device.ptz_instances.pop(params_of(request).get("object"), None) is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply()


def move(kind):
    def run(camera, p):
        target = vector(p.get("screen" if kind == "directly" else "position"))
        speed = p.get("speed")
        if target is None or (speed is not None and vector(speed) is None):
            return Reply.fail(ERR_INVALID_PARAM)
        pos = camera["position"]
        if kind == "relatively":
            target = [a + b for a, b in zip(pos, target)]
        elif kind == "directly":
            target = [pos[0] + target[0], pos[1] + target[1], target[2]]
        moved(camera, target, vector(speed))
        return None
    return run


command("ptz.moveAbsolutely")(move("absolutely"))
command("ptz.moveRelatively")(move("relatively"))
command("ptz.moveDirectly")(move("directly"))


@command("ptz.moveContinuously")
def move_continuously(camera, p):
    speed = vector(p.get("speed"))
    if speed is None or not isinstance(p.get("timeout"), int):
        return Reply.fail(ERR_INVALID_PARAM)
    camera["moving"] = {"speed": speed, "timeout": p["timeout"]}
    moved(camera, [a + b for a, b in zip(camera["position"], speed)], speed)
    return None


@command("ptz.stopMove")
def stop_move(camera, p):
    camera["moving"] = None


def lens(key):
    def run(camera, p):
        change = p.get("change")
        if not isinstance(change, (int, float)) or isinstance(change, bool):
            return Reply.fail(ERR_INVALID_PARAM)
        camera[key] += change
        return None
    return run


command("ptz.focusManually")(lens("focus"))
command("ptz.adjustIris")(lens("iris"))


@command("ptz.setHomePosition")
def set_home(camera, p):
    camera["home"] = list(camera["position"])


@command("ptz.gotoHomePosition")
def goto_home(camera, p):
    moved(camera, list(camera["home"]))


def named(kind):
    def run(camera, p):
        index, name = index_of(p), p.get("name")
        if index is None or not isinstance(name, str):
            return Reply.fail(ERR_INVALID_PARAM)
        if kind == "presets":
            camera["presets"][index] = {"name": name, "position": list(camera["position"])}
        elif kind == "tours":
            camera["tours"][index] = {"name": name, "points": []}
        else:
            camera["patterns"][index] = {"name": name, "moves": []}
            camera["recording"] = index
        return None
    return run


command("ptz.setPreset")(named("presets"))
command("ptz.setTour")(named("tours"))
command("ptz.startPatternRecord")(named("patterns"))


@command("ptz.gotoPreset")
def goto_preset(camera, p):
    preset = camera["presets"].get(index_of(p))
    speed = p.get("speed")
    if preset is None or (speed is not None and vector(speed) is None):
        return Reply.fail(ERR_INVALID_PARAM)
    moved(camera, list(preset["position"]), vector(speed))
    return None


def removal(kind, state=None):
    def run(camera, p):
        if camera[kind].pop(index_of(p), None) is None:
            return Reply.fail(ERR_INVALID_PARAM)
        return None
    return run


command("ptz.removePreset")(removal("presets"))
command("ptz.removeTour")(removal("tours"))
command("ptz.removePattern")(removal("patterns"))


def tour_point(add):
    def run(camera, p):
        tour = camera["tours"].get(index_of(p))
        preset = index_of(p, "presetIndex")
        if tour is None or preset not in camera["presets"]:
            return Reply.fail(ERR_INVALID_PARAM)
        if add:
            tour["points"].append(preset)
        elif preset in tour["points"]:
            tour["points"].remove(preset)
        else:
            return Reply.fail(ERR_INVALID_PARAM)
        return None
    return run


command("ptz.addTourPoint")(tour_point(True))
command("ptz.removeTourPoint")(tour_point(False))


@command("ptz.startTour")
def start_tour(camera, p):
    index = index_of(p)
    tour = camera["tours"].get(index)
    if tour is None or not tour["points"]:
        return Reply.fail(ERR_INVALID_PARAM)
    camera["touring"] = index
    moved(camera, list(camera["presets"][tour["points"][0]]["position"]))
    return None


def stop(key, kind):
    def run(camera, p):
        index = index_of(p)
        if index not in camera[kind] or camera[key] != index:
            return Reply.fail(ERR_INVALID_PARAM)
        camera[key] = None
        return None
    return run


command("ptz.stopTour")(stop("touring", "tours"))
command("ptz.stopPatternRecord")(stop("recording", "patterns"))
command("ptz.stopPatternReplay")(stop("replaying", "patterns"))


@command("ptz.autoTour")
def auto_tour(camera, p):
    camera["auto_tour"] = True


@command("ptz.startPatternReplay")
def start_replay(camera, p):
    index = index_of(p)
    pattern = camera["patterns"].get(index)
    if pattern is None or not pattern["moves"] or camera["recording"] == index:
        return Reply.fail(ERR_INVALID_PARAM)
    camera["replaying"] = index
    camera["position"] = list(pattern["moves"][-1])
    return None


@command("ptz.menuControl")
def menu_control(camera, p):
    if p.get("key") not in MENU_KEYS:
        return Reply.fail(ERR_INVALID_PARAM)
    camera["menu"].append(p["key"])
    return None


@command("ptz.auxControl")
def aux_control(camera, p):
    if not isinstance(p.get("function"), str) or not isinstance(p.get("open"), bool):
        return Reply.fail(ERR_INVALID_PARAM)
    camera["aux"][p["function"]] = p["open"]
    return None


@command("ptz.restartPtz")
def restart(camera, p):
    camera["restarts"] += 1
    camera["moving"] = None


def listing(kind, member):
    def run(device, request):
        camera = camera_of(device, request)
        if camera is None:
            return Reply.fail(ERR_INVALID_PARAM)
        items = [{"Index": i, "Name": v["name"]} for i, v in sorted(camera[kind].items())]
        return Reply(params={member: items})
    return run


handler("ptz.getPresets")(listing("presets", "presets"))
handler("ptz.getTours")(listing("tours", "tours"))
handler("ptz.getPatterns")(listing("patterns", "patterns"))


@handler("ptz.getCurrentProtocolCaps")
def protocol_caps(device, request):
    if camera_of(device, request) is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"caps": device.profile.get("ptz_caps", {})})
