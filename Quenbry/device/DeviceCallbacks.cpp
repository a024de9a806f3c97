// The callbacks a device registers on its connections: losses and restorations, byte counts.
#include "device/Device.h"

int32_t OnDeviceConnectionLost(void* userValue) {
    auto* device = static_cast<CDevice*>(userValue);
    if (!device) return -1;
    device->ForgetContinuations();
    device->WakeWaitingRequests();
    // Forgets partial messages, then wakes waiting requests, then clears any reconnection login in
    // progress and reports the loss.
    device->SetReloginPending(false);
    // With the flag cleared and the step back at 0, a login cut off by another loss starts again
    // from its first step once the connection is restored.
    device->SetReconnectLoginStep(0);
    // A null record tells the state callback that the main connection was lost, not a data
    // connection; state 0 means lost.
    if (device->StateCallback())
        device->StateCallback()(device, nullptr, 0, device->Address().c_str(), device->Port(), 0,
                                device->CallbackUserValue());
    return 1;
}

int32_t OnDeviceConnectionRestored(void* userValue) {
    auto* device = static_cast<CDevice*>(userValue);
    if (!device) return -1;
    device->ForgetContinuations();
    // The device task runs the reconnection login for devices with this flag.
    device->SetReloginPending(true);
    return 1;
}

int32_t OnDeviceBytesReceived(const uint8_t*, uint32_t length, void* userValue) {
    auto* device = static_cast<CDevice*>(userValue);
    if (!device) return -1;
    device->CountBytes(length);
    return 1;
}

int32_t OnDataConnectionLost(void* userValue) {
    auto* record = static_cast<DataConnectionRecord*>(userValue);
    if (!record || !record->device) return -1;
    CDevice* device = record->device;
    // The caller's record is passed through so that the state callback can tell which data
    // connection went down.
    if (device->StateCallback())
        device->StateCallback()(device, record, 0, device->Address().c_str(), device->Port(), 0,
                                device->CallbackUserValue());
    return 1;
}

int32_t OnDataConnectionRestored(void*) { return 1; }

int32_t OnDataConnectionPacket(const uint8_t* packet, uint32_t length, void* record) {
    // Packets shorter than 32 bytes give -1; longer ones are accepted without being read.
    return packet && record && length >= 32 ? 1 : -1;
}

int32_t OnDataConnectionBytes(const uint8_t*, uint32_t length, void* userValue) {
    auto* record = static_cast<DataConnectionRecord*>(userValue);
    // Unlike the main connection, packets shorter than 32 bytes are not counted.
    if (length < 32 || !record || !record->device) return -1;
    record->device->CountBytes(length);
    return 1;
}
