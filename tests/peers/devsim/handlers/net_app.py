""""netApp": the network interfaces with their addresses, and the remote devices' states."""

from .base import ERR_INVALID_PARAM, Reply, handler, params_of

# What "getNetInterfaces" tells of an interface; the rest comes from "getDialInfo".
INTERFACE_KEYS = ("Name", "Valid", "Virtual", "Speed", "Type", "PhysicalAddress", "ApSSID", "DHCP")
DIAL_KEYS = ("IPAddress", "SubnetMask", "DefaultGateway", "DnsServers", "Vendor")


@handler("netApp.getNetInterfaces")
def net_interfaces(device, request):
    interfaces = device.profile["network"]["interfaces"]
    return Reply(params={"netInterface": [{k: i[k] for k in INTERFACE_KEYS if k in i} for i in interfaces]})


@handler("netApp.getDialInfo")
def dial_info(device, request):
    name = params_of(request).get("Name")
    for interface in device.profile["network"]["interfaces"]:
        if interface.get("Name") == name:
            return Reply(params={k: interface[k] for k in DIAL_KEYS if k in interface})
    return Reply.fail(ERR_INVALID_PARAM)


@handler("netApp.getRemoteDeviceStatus")
def remote_devices(device, request):
    return Reply(params={"status": list(device.profile["network"]["remote_devices"])})
