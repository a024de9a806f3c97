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
