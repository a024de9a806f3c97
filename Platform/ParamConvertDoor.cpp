/*
 * Copies the door, door-mode, close-door, capability and fingerprint-capture parameter records.
 * Each function opens one CVersionedCopy over a source and destination of the same type and moves
 * fields in declaration order: numbers through Value and the fingerprint reader id through Text.
 * No function depends on another, so they can be called in any order.
 */
#include "ParamConvert.h"
#include "VersionedCopy.h"

void ParamConvertDoorStatus(const DoorStatusInfo* source, DoorStatusInfo* destination) {
    CVersionedCopy<DoorStatusInfo> copy(source, destination);
    copy.Value(&DoorStatusInfo::channel);
    copy.Value(&DoorStatusInfo::status);
}

void ParamConvertDoorWorkMode(const DoorWorkModeInfo* source, DoorWorkModeInfo* destination) {
    CVersionedCopy<DoorWorkModeInfo> copy(source, destination);
    copy.Value(&DoorWorkModeInfo::channel);
    copy.Value(&DoorWorkModeInfo::mode);
}

void ParamConvertCloseDoor(const CloseDoorParam* source, CloseDoorParam* destination) {
    CVersionedCopy<CloseDoorParam> copy(source, destination);
    copy.Value(&CloseDoorParam::channel);
}

// Only the mode is copied here; unlike DoorWorkModeInfo, no channel is taken.
void ParamConvertSetDoorWorkMode(const SetDoorWorkModeParam* source, SetDoorWorkModeParam* destination) {
    CVersionedCopy<SetDoorWorkModeParam> copy(source, destination);
    copy.Value(&SetDoorWorkModeParam::mode);
}

void ParamConvertAccessControlManagerCaps(const AccessControlManagerCaps* source,
                                          AccessControlManagerCaps* destination) {
    CVersionedCopy<AccessControlManagerCaps> copy(source, destination);
    copy.Value(&AccessControlManagerCaps::accessControlChannels);
}

// The channel is copied before the reader id, each under its own size check.
void ParamConvertCaptureFingerprint(const CaptureFingerprintParam* source, CaptureFingerprintParam* destination) {
    CVersionedCopy<CaptureFingerprintParam> copy(source, destination);
    copy.Value(&CaptureFingerprintParam::channel);
    copy.Text(&CaptureFingerprintParam::readerId);
}
