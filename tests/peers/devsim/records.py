"""The record sets of an access-control device (cards, passwords, card records, holidays and
the others), answering the record finder, the record updater and the bulk card insert.

Records are kept by set name and record number as the JSON objects that arrived; a finder
takes a snapshot of its set when its search starts and hands it out batch by batch."""

from .handlers import ERR_INVALID_PARAM, Reply, handler, params_of

SET_NAMES = ("AccessControlCard", "AccessControlCustomPassword", "AccessControlCardRec", "Holiday",
             "VideoTalkContact", "VideoTalkLog", "RegistarUserState", "Announcement", "AlarmRecord",
             "AccessQRCode")


class RecordStore:
    def __init__(self):
        self.sets = {}       # name -> {recno: record}
        self.next_recno = 1
        self.finders = {}    # object id -> {"name", "results", "pos"}
        self.updaters = {}   # object id -> name
        self.attachments = {}  # (name, recno) -> binary part of the last insertEx/updateEx
        self.repeat_enter_cleared = []

    def add(self, name, record):
        recno = self.next_recno
        self.next_recno += 1
        stored = dict(record)
        stored["RecNo"] = recno
        self.sets.setdefault(name, {})[recno] = stored
        return recno

    def to_json(self):
        return {name: [records[k] for k in sorted(records)] for name, records in self.sets.items()}


def store_of(device):
    if getattr(device, "records", None) is None:
        device.records = RecordStore()
    return device.records


def matches(record, condition):
    """Text members of the condition must be equal when they are not empty."""
    if not isinstance(condition, dict):
        return True
    for key in ("CardNo", "UserID", "VTShortNumber"):
        want = condition.get(key)
        if isinstance(want, str) and want and record.get(key) != want:
            return False
    return True


@handler("RecordFinder.factory.create")
def finder_create(device, request):
    name = params_of(request).get("name")
    if name not in SET_NAMES[:9]:
        return Reply.fail(ERR_INVALID_PARAM)
    oid = device.new_object_id()
    store_of(device).finders[oid] = {"name": name, "results": None, "pos": 0}
    return Reply(result=oid)


def finder_of(device, request):
    return store_of(device).finders.get(request.get("object"))


@handler("RecordFinder.startFind")
def finder_start(device, request):
    finder = finder_of(device, request)
    if finder is None:
        return Reply.fail(ERR_INVALID_PARAM)
    condition = params_of(request).get("condition")
    records = store_of(device).sets.get(finder["name"], {})
    finder["results"] = [records[k] for k in sorted(records) if matches(records[k], condition)]
    finder["pos"] = 0
    return Reply()


@handler("RecordFinder.doFind")
def finder_do(device, request):
    finder = finder_of(device, request)
    count = params_of(request).get("count")
    if finder is None or finder["results"] is None or not isinstance(count, int) or count < 0:
        return Reply.fail(ERR_INVALID_PARAM)
    batch = finder["results"][finder["pos"]:finder["pos"] + count]
    finder["pos"] += len(batch)
    return Reply(params={"found": len(batch), "records": batch})


@handler("RecordFinder.getQuerySize")
def finder_size(device, request):
    finder = finder_of(device, request)
    if finder is None or finder["results"] is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"count": len(finder["results"])})


@handler("RecordFinder.stopFind")
def finder_stop(device, request):
    finder = finder_of(device, request)
    if finder is None:
        return Reply.fail(ERR_INVALID_PARAM)
    finder["results"] = None
    return Reply()


@handler("RecordFinder.destroy")
def finder_destroy(device, request):
    store_of(device).finders.pop(request.get("object"), None)
    return Reply()


@handler("RecordUpdater.factory.instance")
def updater_instance(device, request):
    name = params_of(request).get("name")
    if name not in SET_NAMES:
        return Reply.fail(ERR_INVALID_PARAM)
    oid = device.new_object_id()
    store_of(device).updaters[oid] = name
    return Reply(result=oid)


def updater_set(device, request):
    return store_of(device).updaters.get(request.get("object"))


def keep_attachment(device, request, name, recno):
    if request.get("method", "").endswith("Ex"):
        store_of(device).attachments[(name, recno)] = device.current_binary


@handler("RecordUpdater.insert")
@handler("RecordUpdater.insertEx")
def updater_insert(device, request):
    name = updater_set(device, request)
    record = params_of(request).get("record")
    if name is None or not isinstance(record, dict):
        return Reply.fail(ERR_INVALID_PARAM)
    recno = store_of(device).add(name, record)
    keep_attachment(device, request, name, recno)
    return Reply(params={"recno": recno})


@handler("RecordUpdater.update")
@handler("RecordUpdater.updateEx")
def updater_update(device, request):
    name = updater_set(device, request)
    p = params_of(request)
    records = store_of(device).sets.get(name, {})
    recno = p.get("recno")
    if name is None or recno not in records or not isinstance(p.get("record"), dict):
        return Reply.fail(ERR_INVALID_PARAM)
    stored = dict(p["record"])
    stored["RecNo"] = recno
    records[recno] = stored
    keep_attachment(device, request, name, recno)
    return Reply()


@handler("RecordUpdater.remove")
def updater_remove(device, request):
    name = updater_set(device, request)
    records = store_of(device).sets.get(name, {})
    recno = params_of(request).get("recno")
    if name is None or recno not in records:
        return Reply.fail(ERR_INVALID_PARAM)
    del records[recno]
    return Reply()


@handler("RecordUpdater.clear")
def updater_clear(device, request):
    name = updater_set(device, request)
    if name is None:
        return Reply.fail(ERR_INVALID_PARAM)
    store_of(device).sets.pop(name, None)
    return Reply()


@handler("RecordUpdater.get")
@handler("RecordUpdater.getEx")
def updater_get(device, request):
    """The getEx form sends the fingerprint templates kept with the record as the binary part."""
    name = updater_set(device, request)
    recno = params_of(request).get("recno")
    record = store_of(device).sets.get(name, {}).get(recno)
    if record is None:
        return Reply.fail(ERR_INVALID_PARAM)
    binary = b""
    if request.get("method") == "RecordUpdater.getEx":
        binary = store_of(device).attachments.get((name, recno), b"")
    return Reply(params={"record": record}, binary=binary)


@handler("RecordUpdater.destroy")
def updater_destroy(device, request):
    store_of(device).updaters.pop(request.get("object"), None)
    return Reply()


@handler("AccessCardManager.insertCards")
def insert_cards(device, request):
    cards = params_of(request).get("record", [])
    if not isinstance(cards, list) or not all(isinstance(c, dict) for c in cards):
        return Reply.fail(ERR_INVALID_PARAM)
    store = store_of(device)
    return Reply(params={"recno": [store.add("AccessControlCard", c) for c in cards]})


@handler("accessControlManager.clearRepeatEnter")
def clear_repeat_enter(device, request):
    card = params_of(request).get("CardNo")
    if not isinstance(card, str):
        return Reply.fail(ERR_INVALID_PARAM)
    store_of(device).repeat_enter_cleared.append(card)
    return Reply()
