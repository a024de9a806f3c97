/*
 * Copies configuration query, setup and restore parameters and results, and the device-time
 * record, from a source to a destination of the same type. The config structures go field by field
 * through CVersionedCopy. The device-time path instead checks by hand that both outer records are
 * big enough to hold their nested time before it calls ParamConvertTime, and getting and setting
 * the time share that path.
 */
#include "ParamConvert.h"
#include "VersionedCopy.h"

void ParamConvertQueryConfigIn(const QueryConfigParam* source, QueryConfigParam* destination) {
    CVersionedCopy<QueryConfigParam> copy(source, destination);
    copy.Value(&QueryConfigParam::szName);
    copy.Value(&QueryConfigParam::nChannel);
}

// pBuffer is copied as a plain value, so its contents are not copied here; only nBufferSize and
// nReturnedLength travel with it.
void ParamConvertQueryConfigOut(const QueryConfigResult* source, QueryConfigResult* destination) {
    CVersionedCopy<QueryConfigResult> copy(source, destination);
    copy.Value(&QueryConfigResult::pBuffer);
    copy.Value(&QueryConfigResult::nBufferSize);
    copy.Value(&QueryConfigResult::nReturnedLength);
}

void ParamConvertSetupConfigIn(const SetupConfigParam* source, SetupConfigParam* destination) {
    CVersionedCopy<SetupConfigParam> copy(source, destination);
    copy.Value(&SetupConfigParam::szName);
    copy.Value(&SetupConfigParam::nChannel);
    copy.Value(&SetupConfigParam::szConfig);
}

void ParamConvertSetupConfigOut(const SetupConfigResult* source, SetupConfigResult* destination) {
    CVersionedCopy<SetupConfigResult> copy(source, destination);
    copy.Value(&SetupConfigResult::nApplyResult);
}

void ParamConvertRestoreConfigIn(const RestoreConfigParam* source, RestoreConfigParam* destination) {
    CVersionedCopy<RestoreConfigParam> copy(source, destination);
    copy.Value(&RestoreConfigParam::szNames);
}

namespace {

// The nested time is copied only when the outer record reaches the whole nested record as its
// own dwSize says (36 when that dwSize is 0), on both sides.
bool CoversNestedTime(const DeviceTime* block) {
    // For example, with the time at offset 4, a nested dwSize of 0 requires an outer dwSize of at
    // least 40, and a nested dwSize of 20 requires at least 24.
    const uint32_t nested = block->time.dwSize == 0 ? sizeof(SdkTimeRecord) : block->time.dwSize;
    return block->dwSize >= nested + offsetof(DeviceTime, time);
}

void CopyDeviceTime(const DeviceTime* source, DeviceTime* destination) {
    // Null pointers, or a zero outer dwSize on either side, make the call a no-op and leave the
    // destination untouched.
    if (!source || !destination || source->dwSize == 0 || destination->dwSize == 0) return;
    // The nested dwSize must be readable before it is looked at.
    if (source->dwSize < offsetof(DeviceTime, time) + sizeof(uint32_t) ||
        destination->dwSize < offsetof(DeviceTime, time) + sizeof(uint32_t))
        return;
    // Each side is checked against its own nested dwSize, so the two may differ as long as each
    // outer record covers its own.
    if (!CoversNestedTime(source) || !CoversNestedTime(destination)) return;
    ParamConvertTime(&source->time, &destination->time);
}

}  // namespace

// Getting and setting the device time run the same checks and copy the same single nested field.
void ParamConvertGetDeviceTime(const DeviceTime* source, DeviceTime* destination) { CopyDeviceTime(source, destination); }
void ParamConvertSetDeviceTime(const DeviceTime* source, DeviceTime* destination) { CopyDeviceTime(source, destination); }
