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


@handler("magicBox.getSystemInfo")
def system_info(device, request):
    ident = device.profile["identity"]
    system = device.profile["system"]
    return Reply(params={"processor": system.get("processor", ""), "serialNumber": ident["serial"],
                         "deviceType": ident["type"], "hardwareVersion": ident["hardware_version"],
                         "appAutoStart": system.get("app_auto_start", 1)})


@handler("magicBox.getMemoryInfo")
def memory_info(device, request):
    memory = device.profile["system"].get("memory", {})
    # Devices write the sizes as real numbers.
    return Reply(params={"total": float(memory.get("total", 0)), "free": float(memory.get("free", 0))})


@handler("magicBox.getCPUCount")
def cpu_count(device, request):
    return Reply(params={"count": len(device.profile["system"].get("cpu_usage", []))})


@handler("magicBox.getCPUUsage")
def cpu_usage(device, request):
    usage = device.profile["system"].get("cpu_usage", [])
    index = params_of(request).get("index")
    if not isinstance(index, int) or not 0 <= index < len(usage):
        return Reply.fail(ERR_INVALID_PARAM)
    return Reply(params={"usage": usage[index]})


@handler("magicBox.getMachineName")
def machine_name(device, request):
    return Reply(params={"name": device.profile["system"].get("machine_name", device.profile["identity"]["serial"])})
