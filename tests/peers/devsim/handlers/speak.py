""""speak": the loudspeaker's formats and its stored audio files (the running profile's
"speak" member: {"formats", "files", "playing"})."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of

ACTIONS = ("Update", "Add", "Del")


def speaker(device):
    return device.profile.setdefault("speak", {"formats": [], "files": [], "playing": None})


@handler("speak.getCaps")
def caps(device, request):
    return Reply(params={"caps": {"SupportedAudioFormat": speaker(device)["formats"]}})


@handler("speak.startPlay")
def start_play(device, request):
    path = params_of(request).get("path")
    state = speaker(device)
    if path not in state["files"]:
        return Reply(result=False, params={"Status": "NoSuchFile"})
    state["playing"] = path
    return Reply(params={"Status": "Playing"})


@handler("speak.stopPlay")
def stop_play(device, request):
    speaker(device)["playing"] = None
    return Reply()


@handler("speak.updateFiles")
def update_files(device, request):
    items = params_of(request).get("info")
    if not isinstance(items, list):
        return Reply.fail(ERR_INVALID_PARAM)
    files = speaker(device)["files"]
    for item in items:
        action, path = item.get("Action"), item.get("Path")
        if action not in ACTIONS or not isinstance(path, str):
            return Reply.fail(ERR_INVALID_PARAM)
        if action == "Del":
            if path in files:
                files.remove(path)
        elif path not in files:
            files.append(path)
    return Reply()
