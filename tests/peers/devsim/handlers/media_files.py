""""mediaFileFind" and "mediaFileReader": a recorder's index of recorded files and the reader
that streams a file's bytes.

The index comes from the profile's "recordings" member: {"start": "yyyy-mm-dd hh:mm:ss",
"channels": n, "files": per channel, "minutes": length of each file, "kinds": file types in
turn; "seconds" instead of "minutes" for shorter files}. File i of channel c starts at
start + i * its length; its length and bytes are fixed by its
path, so a test can ask for them ("media_file" on the control channel).

A reader streams on the connection that presented its "authInfo" ("mediaFileReader.auth"):
"mediaFileReader.start" sends the file as "client.notifyMediaFileReaderStream" messages, each
{"process": {"Type": 0, "Position": bytes sent so far}} with up to CHUNK file bytes as the
binary part.

A faulty index pages for ever: "paging" in "recordings" makes every "findNextFile" answer a full
page of made-up recordings of channel 0, "repeat" the same page each time, "backward" each page
earlier than the one before, "forward" each page later, never running out."""

import asyncio
import datetime
import json
import random
import secrets

from .base import ERR_INVALID_PARAM, Reply, handler, params_of

ERR_NOTHING_FOUND = 0x11030004
CHUNK = 16000
TIME_FORMAT = "%Y-%m-%d %H:%M:%S"


def parse_time(text):
    try:
        date, clock = str(text).split(" ")
        y, mo, d = (int(x) for x in date.split("-"))
        h, mi, s = (int(x) for x in clock.split(":"))
        return datetime.datetime(y, mo, d, h, mi, s)
    except (ValueError, TypeError):
        return None


def index(device):
    """Every file of the recorder, by channel and start time."""
    spec = device.profile.get("recordings") or {}
    start = parse_time(spec.get("start", "2024-03-15 00:00:00"))
    length = datetime.timedelta(seconds=int(spec["seconds"])) if "seconds" in spec else \
        datetime.timedelta(minutes=int(spec.get("minutes", 15)))
    kinds = spec.get("kinds") or ["tnv", "mp4"]
    files = []
    for channel in range(int(spec.get("channels", 1))):
        for i in range(int(spec.get("files", 0))):
            begin = start + i * length
            end = begin + length
            kind = kinds[i % len(kinds)]
            path = "/mnt/sd/%s/%03d/%s.%s" % (begin.strftime("%Y-%m-%d"), channel,
                                               begin.strftime("%H.%M.%S"), kind)
            files.append({"channel": channel, "path": path, "type": kind, "start": begin, "end": end,
                          "length": 3000 + (i * 7919 + channel * 131) % 20000})
    return files


def file_bytes(path, length):
    return random.Random(path).randbytes(length)


def find_file(device, path):
    for f in index(device):
        if f["path"] == path:
            return f
    return None


def item(f):
    return {"Channel": f["channel"], "FilePath": f["path"], "Length": f["length"],
            "StartTime": f["start"].strftime(TIME_FORMAT), "EndTime": f["end"].strftime(TIME_FORMAT),
            "Duration": int((f["end"] - f["start"]).total_seconds()), "Type": f["type"],
            "Flags": ["Timing"], "Events": [], "Disk": 1, "Partition": 0, "Cluster": 0,
            "WorkDir": "/mnt/sd", "WorkDirSN": 0}


def state(device):
    return device.media


@handler("mediaFileFind.factory.create")
def finder_create(device, request):
    oid = device.new_object_id()
    state(device)[oid] = {"kind": "finder", "files": [], "pos": 0}
    return Reply(result=oid)


@handler("mediaFileFind.findFile")
def finder_find(device, request):
    finder = state(device).get(request.get("object"))
    condition = params_of(request).get("condition")
    if finder is None or not isinstance(condition, dict):
        return Reply.fail(ERR_INVALID_PARAM)
    start, end = parse_time(condition.get("StartTime")), parse_time(condition.get("EndTime"))
    if start is None or end is None:
        return Reply.fail(ERR_INVALID_PARAM)
    channel = condition.get("Channel")
    found = [f for f in index(device)
             if f["channel"] == channel and f["start"] < end and f["end"] > start]
    device.annotate_message(found=len(found))
    if not found:
        return Reply.fail(ERR_NOTHING_FOUND)
    finder["files"], finder["pos"] = found, 0
    return Reply()


@handler("mediaFileFind.findNextFile")
def finder_next(device, request):
    finder = state(device).get(request.get("object"))
    count = params_of(request).get("count")
    if finder is None or not isinstance(count, int) or count < 0:
        return Reply.fail(ERR_INVALID_PARAM)
    paging = (device.profile.get("recordings") or {}).get("paging")
    if paging in ("repeat", "backward", "forward"):
        return Reply(params={"found": count, "items": endless_page(device, finder, paging, count)})
    page = finder["files"][finder["pos"]:finder["pos"] + count]
    finder["pos"] += len(page)
    return Reply(params={"found": len(page), "items": [item(f) for f in page]})


def endless_page(device, finder, paging, count):
    spec = device.profile.get("recordings") or {}
    base = parse_time(spec.get("start", "2024-03-15 00:00:00"))
    length = datetime.timedelta(minutes=1)
    page = finder.setdefault("endless_page", 0)
    finder["endless_page"] = page + 1
    items = []
    for i in range(count):
        n = i if paging == "repeat" else page * count + i
        begin = base + n * length if paging != "backward" else base - (page + 1) * count * length + i * length
        f = {"channel": 0, "path": "/mnt/sd/endless/%07d.tnv" % n, "type": "tnv", "start": begin,
             "end": begin + length, "length": 4096}
        items.append(item(f))
    return items


@handler("mediaFileFind.close")
def finder_close(device, request):
    finder = state(device).get(request.get("object"))
    if finder is None:
        return Reply.fail(ERR_INVALID_PARAM)
    finder["files"], finder["pos"] = [], 0
    return Reply()


@handler("mediaFileFind.destroy")
@handler("mediaFileReader.destroy")
def media_destroy(device, request):
    return Reply(result=state(device).pop(request.get("object"), None) is not None)


@handler("mediaFileReader.factory.create")
def reader_create(device, request):
    oid = device.new_object_id()
    state(device)[oid] = {"kind": "reader", "auth": secrets.token_hex(8), "conn": None, "session": 0}
    return Reply(result=oid)


@handler("mediaFileReader.attach")
def reader_attach(device, request):
    reader = state(device).get(request.get("object"))
    if reader is None:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"port": device.port, "authInfo": reader["auth"]})


@handler("mediaFileReader.auth")
def reader_auth(device, request):
    reader = state(device).get(request.get("object"))
    if reader is None or params_of(request).get("authInfo") != reader["auth"]:
        return Reply.fail(ERR_INVALID_PARAM)
    reader["conn"] = device.current_connection
    reader["session"] = request.get("session")
    return Reply()


@handler("mediaFileReader.start")
def reader_start(device, request):
    reader = state(device).get(request.get("object"))
    f = find_file(device, params_of(request).get("fileName"))
    if reader is None or reader["conn"] is None or f is None:
        return Reply.fail(ERR_INVALID_PARAM)
    conn = reader["conn"]
    conn.spawn(stream(conn, reader["session"], file_bytes(f["path"], f["length"])))
    return Reply()


async def stream(conn, session, data):
    for offset in range(0, len(data), CHUNK):
        chunk = data[offset:offset + CHUNK]
        body = {"method": "client.notifyMediaFileReaderStream",
                "params": {"process": {"Type": 0, "Position": offset + len(chunk)}}}
        await conn.send_message(json.dumps(body).encode("utf-8") + b"\n", chunk, 0, session, {})
        await asyncio.sleep(0)
