/*
 * Copies low-rate WPAN device, speak-audio, cabin LED, upgrade and open-door parameters from a
 * source to a destination of the same type. Flat records go field by field through CVersionedCopy.
 * Records holding fixed arrays of nested records use CopyStridedArray: audio properties in a
 * format, formats in speak caps, and file items in a file list. It takes each side's stride from
 * its first element's dwSize and, through HoldsArray, requires the outer dwSize to cover the whole
 * array before converting each element. Adding and modifying a device share CopyDeviceParam, which
 * checks by hand that the outer size covers the nested info's own size.
 */
#include "ControlRecords.h"
#include "VersionedCopy.h"

namespace {

// Whether a record of `size` bytes holds `count` nested records of `stride` bytes after `offset`.
bool HoldsArray(uint32_t size, size_t offset, uint32_t count, uint32_t stride) {
    // The product is computed in 64 bits so that count times stride cannot wrap. For example, size
    // 400, offset 8, count 32 and stride 12 need 8 + 384 = 392 bytes, which fits.
    return stride > 0 && static_cast<uint64_t>(size) >= offset + static_cast<uint64_t>(count) * stride;
}

// Copies an array of nested versioned records that each side lays at its first element's stride.
template <class E>
void CopyStridedArray(const E* source, uint32_t sourceSize, E* destination, uint32_t destinationSize, size_t offset,
                      uint32_t count, void (*copier)(const E*, E*)) {
    // Each side's stride comes from the dwSize of its own element 0, so source and destination may
    // use different element widths.
    const uint32_t sourceStride = source->dwSize;
    const uint32_t destinationStride = destination->dwSize;
    // The signed cast rejects a zero stride and any stride with the top bit set, such as
    // 0x80000000.
    if (static_cast<int32_t>(sourceStride) <= 0 || static_cast<int32_t>(destinationStride) <= 0) return;
    if (!HoldsArray(sourceSize, offset, count, sourceStride) ||
        !HoldsArray(destinationSize, offset, count, destinationStride))
        return;
    const auto* from = reinterpret_cast<const char*>(source);
    auto* to = reinterpret_cast<char*>(destination);
    // Element i lies at i times the stride on each side. With strides of 12 and 16, element 2
    // starts at byte 24 in the source and byte 32 in the destination.
    for (uint32_t i = 0; i < count; ++i)
        copier(reinterpret_cast<const E*>(from + size_t{i} * sourceStride),
               reinterpret_cast<E*>(to + size_t{i} * destinationStride));
}

void CopyDeviceParam(const LowRateWPANDeviceParam* source, LowRateWPANDeviceParam* destination) {
    if (!source || !destination) return;
    // A nested dwSize of 0 falls back to the fixed 148. Otherwise the outer record must cover the
    // nested size plus 4, so a nested dwSize of 100 needs an outer dwSize of at least 104.
    auto needed = [](const LowRateWPANDeviceParam* record) {
        return record->stuInfo.dwSize == 0 ? 148u : record->stuInfo.dwSize + 4u;
    };
    // If either side's outer record is too short for its nested info, the call copies nothing.
    if (source->dwSize < needed(source) || destination->dwSize < needed(destination)) return;
    ParamConvertLowRateWPANCodeIDInfo(&source->stuInfo, &destination->stuInfo);
}

}  // namespace

// Called directly and also from CopyDeviceParam for the info embedded in add and modify requests.
void ParamConvertLowRateWPANCodeIDInfo(const LowRateWPANDeviceInfo* source, LowRateWPANDeviceInfo* destination) {
    CVersionedCopy<LowRateWPANDeviceInfo> copy(source, destination);
    copy.Value(&LowRateWPANDeviceInfo::nID);
    copy.Value(&LowRateWPANDeviceInfo::nType);
    copy.Text(&LowRateWPANDeviceInfo::szUser);
    copy.Value(&LowRateWPANDeviceInfo::bEnable);
    copy.Text(&LowRateWPANDeviceInfo::szName);
    copy.Value(&LowRateWPANDeviceInfo::nChannel);
    copy.Value(&LowRateWPANDeviceInfo::nMode);
    copy.Value(&LowRateWPANDeviceInfo::nSenseMethod);
    copy.Text(&LowRateWPANDeviceInfo::szSN);
}

void ParamConvertLowRateWPANAdd(const LowRateWPANDeviceParam* source, LowRateWPANDeviceParam* destination) {
    CopyDeviceParam(source, destination);
}

void ParamConvertLowRateWPANModify(const LowRateWPANDeviceParam* source, LowRateWPANDeviceParam* destination) {
    CopyDeviceParam(source, destination);
}

void ParamConvertLowRateWPANRemove(const LowRateWPANRemoveParam* source, LowRateWPANRemoveParam* destination) {
    CVersionedCopy<LowRateWPANRemoveParam> copy(source, destination);
    copy.Value(&LowRateWPANRemoveParam::nID);
    copy.Text(&LowRateWPANRemoveParam::szSN);
}

// Does nothing, because no field of the remove-all record is listed for copying.
void ParamConvertLowRateWPANRemoveAll(const LowRateWPANRemoveAllParam*, LowRateWPANRemoveAllParam*) {}

void ParamConvertLowRateWPANCodeIDNum(const LowRateWPANCodeIDNum* source, LowRateWPANCodeIDNum* destination) {
    CVersionedCopy<LowRateWPANCodeIDNum> copy(source, destination);
    copy.Value(&LowRateWPANCodeIDNum::nTotal);
}

// pInfos goes through Value, so the entries it holds are not run through
// ParamConvertLowRateWPANCodeIDInfo here.
void ParamConvertLowRateWPANCodeIDList(const LowRateWPANCodeIDListQuery* source,
                                       LowRateWPANCodeIDListQuery* destination) {
    CVersionedCopy<LowRateWPANCodeIDListQuery> copy(source, destination);
    copy.Value(&LowRateWPANCodeIDListQuery::nStartIndex);
    copy.Value(&LowRateWPANCodeIDListQuery::nWanted);
    copy.Value(&LowRateWPANCodeIDListQuery::nReturned);
    copy.Value(&LowRateWPANCodeIDListQuery::pInfos);
}

// The callback and the user value are copied as plain values, the same way the upgrade parameters
// copy theirs.
void ParamConvertLowRateWPANAttach(const LowRateWPANAttachParam* source, LowRateWPANAttachParam* destination) {
    CVersionedCopy<LowRateWPANAttachParam> copy(source, destination);
    copy.Value(&LowRateWPANAttachParam::pfnCallback);
    copy.Value(&LowRateWPANAttachParam::pUser);
}

void ParamConvertSpeakPlay(const SpeakPlayParam* source, SpeakPlayParam* destination) {
    CVersionedCopy<SpeakPlayParam> copy(source, destination);
    copy.Text(&SpeakPlayParam::szPath);
}

void ParamConvertSpeakAudioProperty(const SpeakAudioProperty* source, SpeakAudioProperty* destination) {
    CVersionedCopy<SpeakAudioProperty> copy(source, destination);
    copy.Value(&SpeakAudioProperty::nBitRate);
    copy.Value(&SpeakAudioProperty::nSampleBit);
    copy.Value(&SpeakAudioProperty::nSampleRate);
}

void ParamConvertSpeakAudioFormat(const SpeakAudioFormat* source, SpeakAudioFormat* destination) {
    CVersionedCopy<SpeakAudioFormat> copy(source, destination);
    copy.Value(&SpeakAudioFormat::nCodec);
    copy.Value(&SpeakAudioFormat::nPropertyCount);
    // The strided array code reads dwSize fields directly, so it runs only while the copy reports
    // itself active.
    if (!copy.Active()) return;
    // All 32 property slots are converted whatever nPropertyCount says.
    CopyStridedArray(source->stuProperties, source->dwSize, destination->stuProperties, destination->dwSize,
                     offsetof(SpeakAudioFormat, stuProperties), 32, &ParamConvertSpeakAudioProperty);
}

void ParamConvertSpeakCaps(const SpeakCaps* source, SpeakCaps* destination) {
    CVersionedCopy<SpeakCaps> copy(source, destination);
    copy.Value(&SpeakCaps::nCount);
    if (!copy.Active()) return;
    // Each format converter walks its own properties in turn, so the SpeakCaps, format and
    // property records all need their dwSize set for the properties to be reached. All 16 format
    // slots are converted whatever nCount says.
    CopyStridedArray(source->stuFormats, source->dwSize, destination->stuFormats, destination->dwSize,
                     offsetof(SpeakCaps, stuFormats), 16, &ParamConvertSpeakAudioFormat);
}

void ParamConvertSpeakFileItem(const SpeakFileItem* source, SpeakFileItem* destination) {
    CVersionedCopy<SpeakFileItem> copy(source, destination);
    copy.Text(&SpeakFileItem::szPath);
    copy.Value(&SpeakFileItem::nAction);
    copy.Value(&SpeakFileItem::bSave);
}

void ParamConvertSpeakUpdateFiles(const SpeakFileList* source, SpeakFileList* destination) {
    CVersionedCopy<SpeakFileList> copy(source, destination);
    copy.Value(&SpeakFileList::nCount);
    if (!copy.Active()) return;
    // All 32 item slots are converted through ParamConvertSpeakFileItem whatever nCount says.
    CopyStridedArray(source->stuItems, source->dwSize, destination->stuItems, destination->dwSize,
                     offsetof(SpeakFileList, stuItems), 32, &ParamConvertSpeakFileItem);
}

void ParamConvertCabinLedPlayControl(const CabinLedPlayControlParam* source, CabinLedPlayControlParam* destination) {
    CVersionedCopy<CabinLedPlayControlParam> copy(source, destination);
    copy.Value(&CabinLedPlayControlParam::nAction);
}

void ParamConvertCabinLedContent(const CabinLedContent* source, CabinLedContent* destination) {
    CVersionedCopy<CabinLedContent> copy(source, destination);
    copy.Value(&CabinLedContent::nCmd);
    copy.Value(&CabinLedContent::nMsgId);
    copy.Value(&CabinLedContent::nEffect);
    copy.Value(&CabinLedContent::nSpeed);
    copy.Value(&CabinLedContent::nDuration);
    copy.Text(&CabinLedContent::szText);
}

void ParamConvertStartUpgradeIn(const StartUpgradeParam* source, StartUpgradeParam* destination) {
    CVersionedCopy<StartUpgradeParam> copy(source, destination);
    copy.Value(&StartUpgradeParam::szFile);
    copy.Value(&StartUpgradeParam::pfnCallback);
    copy.Value(&StartUpgradeParam::pUser);
}

void ParamConvertOpenDoor(const QB_OpenDoorParam* source, QB_OpenDoorParam* destination) {
    CVersionedCopy<QB_OpenDoorParam> copy(source, destination);
    copy.Value(&QB_OpenDoorParam::nDoorIndex);
    copy.Value(&QB_OpenDoorParam::nReserved);
    copy.Text(&QB_OpenDoorParam::szUserID);
    copy.Value(&QB_OpenDoorParam::nOpenType);
}
