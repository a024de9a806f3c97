""""recordBackupRestore": record backup and restore tasks. A session is an instance made by
"factory.instance" and then started; "stop" and "destroy" end it. The tasks belong to the device:
"addTask" makes one task for each channel it names (ids from 1, one after another), "getTasks"
lists them all in the order they were added, "removeTask" removes them by id."""

from .base import ERR_INVALID_PARAM, MESSAGES, Reply, handler, params_of
from .device_log import parse_time

ERR_NOT_STARTED = 0x10070001  # the instance is not started, or already started
ERR_NO_TASK = 0x10070002      # an id names no task
MESSAGES.update({ERR_NOT_STARTED: "Backup not started", ERR_NO_TASK: "Task not exist"})

SERVICE = "recordBackupRestore"


def backup(device):
    """{"tasks": [...], "next_id"} of the device, made on first use."""
    if device.backup is None:
        device.backup = {"tasks": [], "next_id": 1}
    return device.backup


def summary(device):
    """What the control command "state" shows: the tasks, and the open instances with whether
    each is started."""
    return {"tasks": backup(device)["tasks"],
            "instances": [{"object": oid, "started": i.get("started", False)}
                          for oid, i in sorted(device.instances.items()) if i["service"] == SERVICE]}


def on_instance(started):
    """Refuses a request whose "object" is no open instance, or one not (or already) started."""
    def wrap(fn):
        def checked(device, request):
            instance = device.instance(request, SERVICE)
            if instance is None:
                return Reply.fail(ERR_INVALID_PARAM)
            if started is not None and instance.get("started", False) != started:
                return Reply.fail(ERR_NOT_STARTED)
            return fn(device, request, instance)
        return checked
    return wrap


@handler("recordBackupRestore.factory.instance")
def factory_instance(device, request):
    return Reply(result=device.new_instance(SERVICE, started=False))


@handler("recordBackupRestore.start")
@on_instance(started=False)
def start(device, request, instance):
    instance["started"] = True
    return Reply()


@handler("recordBackupRestore.stop")
@on_instance(started=True)
def stop(device, request, instance):
    instance["started"] = False
    return Reply()


@handler("recordBackupRestore.destroy")
@on_instance(started=None)
def destroy(device, request, instance):
    del device.instances[request["object"]]
    return Reply()


@handler("recordBackupRestore.addTask")
@on_instance(started=True)
def add_task(device, request, instance):
    task = params_of(request).get("task")
    if not isinstance(task, dict):
        return Reply.fail(ERR_INVALID_PARAM)
    name, channels = task.get("Device"), task.get("Channels")
    start, end = task.get("StartTime"), task.get("EndTime")
    if (not isinstance(name, str) or not name or not isinstance(channels, list) or not channels
            or not all(isinstance(c, int) for c in channels)
            or parse_time(start) is None or parse_time(end) is None):
        return Reply.fail(ERR_INVALID_PARAM)
    store = backup(device)
    for channel in channels:
        store["tasks"].append({"Id": store["next_id"], "Device": name, "Channel": channel,
                               "StartTime": start, "EndTime": end, "Progress": start, "State": "Normal"})
        store["next_id"] += 1
    return Reply()


@handler("recordBackupRestore.removeTask")
@on_instance(started=True)
def remove_task(device, request, instance):
    ids = params_of(request).get("tasks")
    tasks = backup(device)["tasks"]
    known = {t["Id"] for t in tasks}
    if not isinstance(ids, list) or not ids or not all(i in known for i in ids):
        return Reply.fail(ERR_NO_TASK)
    tasks[:] = [t for t in tasks if t["Id"] not in ids]
    return Reply()


@handler("recordBackupRestore.getTasks")
@on_instance(started=True)
def get_tasks(device, request, instance):
    return Reply(params={"tasks": backup(device)["tasks"]})
