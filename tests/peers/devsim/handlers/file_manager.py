""""FileManager": a small file store of the device. The profile's "file_store" member gives the
files it starts with ({"files": path -> text}) and the largest upload ("max_upload"); the store
lives on the device and a reset brings the profile's files back. Every request runs on an
instance of its own, made by "FileManager.factory.instance" and ended by "FileManager.destroy"."""

import hashlib
import posixpath

from .base import ERR_INVALID_PARAM, MESSAGES, Reply, handler, params_of

ERR_NO_FILE = 0x10060001
ERR_TOO_LARGE = 0x10060002
MESSAGES.update({ERR_NO_FILE: "File not exist", ERR_TOO_LARGE: "File too large"})

SERVICE = "FileManager"


def store(device):
    """path -> bytes, made from the profile on first use."""
    if device.files is None:
        given = device.profile.get("file_store", {}).get("files", {})
        device.files = {path: text.encode("utf-8") for path, text in given.items()}
    return device.files


def max_upload(device):
    return int(device.profile.get("file_store", {}).get("max_upload", 1 << 24))


def summary(device):
    """What the control command "state" shows: each file's length and SHA-256, and how many
    instances are still open."""
    return {"files": {path: {"length": len(data), "sha256": hashlib.sha256(data).hexdigest()}
                      for path, data in store(device).items()},
            "instances": sum(1 for i in device.instances.values() if i["service"] == SERVICE)}


def on_instance(fn):
    """Refuses a request whose "object" is no open file-manager instance."""
    def checked(device, request):
        if device.instance(request, SERVICE) is None:
            return Reply.fail(ERR_INVALID_PARAM)
        return fn(device, request)
    return checked


@handler("FileManager.factory.instance")
def factory_instance(device, request):
    return Reply(result=device.new_instance(SERVICE))


@handler("FileManager.destroy")
@on_instance
def destroy(device, request):
    del device.instances[request["object"]]
    return Reply()


@handler("FileManager.uploadFile")
@on_instance
def upload_file(device, request):
    params = params_of(request)
    name, length = params.get("fileName"), params.get("fileLength")
    data = device.current_binary
    if not isinstance(name, str) or not name or length != len(data):
        return Reply.fail(ERR_INVALID_PARAM)
    if len(data) > max_upload(device):
        return Reply.fail(ERR_TOO_LARGE)
    store(device)[name] = bytes(data)
    return Reply()


@handler("FileManager.downloadFile")
@on_instance
def download_file(device, request):
    data = store(device).get(params_of(request).get("fileName"))
    if data is None:
        return Reply.fail(ERR_NO_FILE)
    return Reply(params={"fileLength": len(data)}, binary=data)


@handler("FileManager.getFileNames")
@on_instance
def get_file_names(device, request):
    directory = params_of(request).get("directory")
    if not isinstance(directory, str) or not directory:
        return Reply.fail(ERR_INVALID_PARAM)
    wanted = directory.rstrip("/") or "/"
    names = sorted(p for p in store(device) if posixpath.dirname(p) == wanted)
    return Reply(params={"fileInfo": [{"fileName": p} for p in names]})


@handler("FileManager.removeFiles")
@on_instance
def remove_files(device, request):
    """All or nothing: a name that is not in the store removes none."""
    names = params_of(request).get("fileName")
    files = store(device)
    if not isinstance(names, list) or not names or not all(isinstance(n, str) and n in files for n in names):
        return Reply.fail(ERR_NO_FILE)
    for n in names:
        files.pop(n, None)
    return Reply()


@handler("FileManager.getCaps")
@on_instance
def get_caps(device, request):
    return Reply(params={"caps": {"MaxUploadFileSize": max_upload(device)}})
