""""system": the services a device offers and the protocol version it speaks."""

from .base import Reply, handler


@handler("system.listService")
def list_service(device, request):
    return Reply(params={"service": list(device.profile["services"].keys())})


@handler("system.getAPIVersion")
def api_version(device, request):
    # Listed as [revision, major, minor], the way devices write it.
    return Reply(params={"version": list(device.profile["api_version"])})
