""""recordManager", "devStorage" and "workDirectory": whether channels record, the disks with
their partitions and RAID state, and the directories recordings go to."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


@handler("recordManager.getState")
def record_state(device, request):
    channel = params_of(request).get("channel")
    recording = device.profile["recording"]
    if not isinstance(channel, int) or not 0 <= channel < device.profile["channels"]["video_inputs"]:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"state": bool(recording[channel]) if channel < len(recording) else False})


def named(items, name):
    for item in items:
        if item.get("Name", item.get("Path")) == name:
            return item
    return None


@handler("devStorage.factory.getCollect")
def storage_names(device, request):
    return Reply(params={"list": [disk["Name"] for disk in device.profile["storage"]]})


@handler("devStorage.factory.instance")
def storage_instance(device, request):
    name = params_of(request).get("name")
    if named(device.profile["storage"], name) is None:
        return Reply(result=0)
    return Reply(result=device.new_instance("devStorage", name=name))


@handler("devStorage.getDeviceInfo")
def storage_info(device, request):
    made = device.instance(request, "devStorage")
    if made is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"device": named(device.profile["storage"], made["name"])})


@handler("workDirectory.factory.getCollect")
def directory_names(device, request):
    return Reply(params={"list": [d["Path"] for d in device.profile["work_directories"]]})


@handler("workDirectory.factory.instance")
def directory_instance(device, request):
    name = params_of(request).get("name")
    if named(device.profile["work_directories"], name) is None:
        return Reply(result=0)
    return Reply(result=device.new_instance("workDirectory", name=name))


@handler("workDirectory.getInfo")
def directory_info(device, request):
    made = device.instance(request, "workDirectory")
    if made is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"info": named(device.profile["work_directories"], made["name"])})
