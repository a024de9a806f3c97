// Hands one packet of a device's main connection to whoever waits for it.
#include "device/Device.h"
#include "device/DeviceOperation.h"
#include "device/PacketRoute.h"

int32_t RoutePacket(const uint8_t* packet, uint32_t length, void* userValue) {
    auto* device = static_cast<CDevice*>(userValue);
    // Anything shorter than 32 bytes, or without a device, is refused before it is classified.
    if (!device || !packet || length < 32) return -1;
    const PacketRoute route = device->ClassifyReceived(packet, length);
    switch (route.kind) {
    case PacketRouteKind::Invalid:
    case PacketRouteKind::ReaderFailure:
        return -1;
    case PacketRouteKind::Legacy:
        // Accepted but handed to no operation here.
        return 1;
    case PacketRouteKind::ToSubscription:
        device->RouteToSubscription(route.key, packet, length);
        return 1;
    case PacketRouteKind::ByRequestId:
    case PacketRouteKind::ToCallback: {
        // The same key means a request id or a callback key, depending on which table it is looked
        // up in.
        const int32_t type = route.kind == PacketRouteKind::ToCallback ? kCallbackOperation : kRequestOperation;
        // Nothing waiting: the packet is dropped.
        if (CDeviceOperation* operation = device->FindOperation(route.key, type)) {
            operation->OnPacket(packet, static_cast<int32_t>(length));
            // The operation is released right after its handler, whatever the handler returns.
            operation->Release();
        }
        return 1;
    }
    }
    return 1;
}
