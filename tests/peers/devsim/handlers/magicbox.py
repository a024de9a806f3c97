""""magicBox": what the device is, and its restart."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of


@handler("magicBox.getDeviceClass")
def device_class(device, request):
    return Reply(params={"type": device.profile["identity"]["class"]})


@handler("magicBox.getDeviceType")
def device_type(device, request):
    return Reply(params={"type": device.profile["identity"]["type"]})


@handler("magicBox.getSerialNo")
def serial_no(device, request):
    return Reply(params={"sn": device.profile["identity"]["serial"]})


@handler("magicBox.getSoftwareVersion")
def software_version(device, request):
    ident = device.profile["identity"]
    return Reply(params={"version": {"Version": ident["software_version"],
                                     "BuildDate": ident["build_date"],
                                     "WebVersion": ident["web_version"]}})


@handler("magicBox.getHardwareVersion")
def hardware_version(device, request):
    return Reply(params={"version": device.profile["identity"]["hardware_version"]})


@handler("magicBox.getProductDefinition")
def product_definition(device, request):
    name = params_of(request).get("name")
    defs = device.profile["product_definitions"]
    if name not in defs:
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"definition": defs[name]})


def _system(device):
    return device.profile.get("system", {})


@handler("magicBox.getCPUCount")
def cpu_count(device, request):
    return Reply(params={"count": len(_system(device).get("cpu_usage", []))})


@handler("magicBox.getCPUUsage")
def cpu_usage(device, request):
    usages = _system(device).get("cpu_usage", [])
    index = params_of(request).get("index")
    if not isinstance(index, int) or not 0 <= index < len(usages):
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"usage": usages[index]})


@handler("magicBox.getMemoryInfo")
def memory_info(device, request):
    memory = _system(device).get("memory", {"total": 0, "free": 0})
    return Reply(params={"total": memory["total"], "free": memory["free"]})


@handler("magicBox.getMachineName")
def machine_name(device, request):
    return Reply(params={"name": _system(device).get("machine_name", device.profile["identity"]["serial"])})
