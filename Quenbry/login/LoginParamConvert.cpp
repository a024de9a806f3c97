// The versioned copies of the login records: a field is copied when both records' dwSize reach its end.
#include <cstddef>
#include <cstring>

#include "device/DeviceFunMdl.h"

namespace {

// Copies `field` when both records' dwSize reach its end.
template <class Record, class Field>
void CopyField(const Record* source, Record* destination, Field Record::*field) {
    // The end is the field's offset inside the record plus its size, measured on the destination.
    // Example: a 4-byte field at offset 8 ends at 12, so it is copied only when both dwSize are at
    // least 12, and a record of dwSize 10 leaves it untouched.
    const size_t end = static_cast<size_t>(reinterpret_cast<const char*>(&(destination->*field)) -
                                           reinterpret_cast<const char*>(destination)) + sizeof(Field);
    if (source->dwSize >= end && destination->dwSize >= end) destination->*field = source->*field;
}

}  // namespace

void ParamConvertLoginParam(const QB_DeviceLoginParam* s, QB_DeviceLoginParam* d) {
    // A null record or a zero dwSize copies nothing; fields past the smaller dwSize keep what the
    // destination had.
    if (!s || !d || s->dwSize == 0 || d->dwSize == 0) return;
    CopyField(s, d, &QB_DeviceLoginParam::szAddress);
    CopyField(s, d, &QB_DeviceLoginParam::nPort);
    CopyField(s, d, &QB_DeviceLoginParam::szUserName);
    CopyField(s, d, &QB_DeviceLoginParam::szPassword);
    CopyField(s, d, &QB_DeviceLoginParam::bAutoReconnect);
    CopyField(s, d, &QB_DeviceLoginParam::pfnDisconnect);
    CopyField(s, d, &QB_DeviceLoginParam::pDisconnectUser);
    CopyField(s, d, &QB_DeviceLoginParam::bNoProbe);
}

// Same scheme as ParamConvertLoginParam, over the stepwise login's record with its result callback
// fields.
void ParamConvertStartLoginParam(const QB_StartLoginParam* s, QB_StartLoginParam* d) {
    if (!s || !d || s->dwSize == 0 || d->dwSize == 0) return;
    CopyField(s, d, &QB_StartLoginParam::szAddress);
    CopyField(s, d, &QB_StartLoginParam::nPort);
    CopyField(s, d, &QB_StartLoginParam::szUserName);
    CopyField(s, d, &QB_StartLoginParam::szPassword);
    CopyField(s, d, &QB_StartLoginParam::bAutoReconnect);
    CopyField(s, d, &QB_StartLoginParam::pfnDisconnect);
    CopyField(s, d, &QB_StartLoginParam::pDisconnectUser);
    CopyField(s, d, &QB_StartLoginParam::pfnResult);
    CopyField(s, d, &QB_StartLoginParam::pResultUser);
    CopyField(s, d, &QB_StartLoginParam::nReserved);
}

// The fields are checked in order, each against its own end, so a shorter record still receives
// the leading fields.
void ParamConvertLoginResult(const QB_DeviceLoginResult* s, QB_DeviceLoginResult* d) {
    if (!s || !d || s->dwSize == 0 || d->dwSize == 0) return;
    CopyField(s, d, &QB_DeviceLoginResult::nError);
    CopyField(s, d, &QB_DeviceLoginResult::nDeviceClass);
    // The type record (its size and the type text) is copied as one unit.
    const size_t typeEnd = offsetof(QB_DeviceLoginResult, szDeviceType) + sizeof(d->szDeviceType);
    if (s->dwSize >= typeEnd && d->dwSize >= typeEnd) {
        d->nTypeRecordSize = s->nTypeRecordSize;
        std::memcpy(d->szDeviceType, s->szDeviceType, sizeof(d->szDeviceType));
    }
    CopyField(s, d, &QB_DeviceLoginResult::bHasVideoInputs);
    CopyField(s, d, &QB_DeviceLoginResult::nVideoInputs);
    CopyField(s, d, &QB_DeviceLoginResult::bHasRemoteDecode);
    CopyField(s, d, &QB_DeviceLoginResult::nRemoteDecodeChannels);
    CopyField(s, d, &QB_DeviceLoginResult::nVideoOutputs);
    CopyField(s, d, &QB_DeviceLoginResult::nAlarmInputs);
    CopyField(s, d, &QB_DeviceLoginResult::nAlarmOutputs);
    // The local address is copied whole, the full size of the array, and only when both records
    // reach its end; a shorter record keeps its own text.
    const size_t addressEnd = offsetof(QB_DeviceLoginResult, szLocalAddress) + sizeof(d->szLocalAddress);
    if (s->dwSize >= addressEnd && d->dwSize >= addressEnd)
        std::memcpy(d->szLocalAddress, s->szLocalAddress, sizeof(d->szLocalAddress));
}
