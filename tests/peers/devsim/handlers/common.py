"""Methods every service answers: its method list, its instances and their destruction."""

from .base import Reply, suffix_handler


@suffix_handler("listMethod")
def list_method(device, request):
    service = request["method"].partition(".")[0]
    return Reply(params={"method": list(device.profile["services"].get(service, []))})


@suffix_handler("factory.instance")
def factory_instance(device, request):
    return Reply(result=device.new_object_id())


@suffix_handler("destroy")
def destroy(device, request):
    return Reply(result=True)
