// Cards, base information and the status record of the matrix family.
#include <cstring>

#include "ParamConvertMatrix.h"
#include "VersionedCopy.h"

// Copies only the card number the query names.
void ParamConvertQueryCardInfoIn(const MatrixCardQuery* source, MatrixCardQuery* destination) {
    CVersionedCopy<MatrixCardQuery> copy(source, destination);
    copy.Value(&MatrixCardQuery::nCard);
}

// Moves the card's type, interface, channel counts per kind, address, port and status, with text
// through Text and numbers through Value.
void ParamConvertMatrixCardInfo(const MatrixCardInfo* source, MatrixCardInfo* destination) {
    CVersionedCopy<MatrixCardInfo> copy(source, destination);
    copy.Value(&MatrixCardInfo::nType);
    copy.Text(&MatrixCardInfo::szInterface);
    copy.Value(&MatrixCardInfo::nDefinition);
    copy.Value(&MatrixCardInfo::nVideoInputChannels);
    copy.Value(&MatrixCardInfo::nAudioInputChannels);
    copy.Value(&MatrixCardInfo::nVideoOutputChannels);
    copy.Value(&MatrixCardInfo::nAudioOutputChannels);
    copy.Value(&MatrixCardInfo::nVideoEncodeChannels);
    copy.Value(&MatrixCardInfo::nAudioEncodeChannels);
    copy.Value(&MatrixCardInfo::nVideoDecodeChannels);
    copy.Value(&MatrixCardInfo::nAudioDecodeChannels);
    copy.Text(&MatrixCardInfo::szAddress);
    copy.Value(&MatrixCardInfo::nPort);
    copy.Value(&MatrixCardInfo::nStatus);
}

// The base-info query carries nothing to copy, so the destination is left as given.
void ParamConvertQueryBaseInfoIn(const MatrixBaseInfoQuery*, MatrixBaseInfoQuery*) {}

namespace {

// Item copier for the input and remote-decode channel lists.
void CopyChannelItem(const MatrixChannelItem* source, MatrixChannelItem* destination) {
    CVersionedCopy<MatrixChannelItem> copy(source, destination);
    copy.Value(&MatrixChannelItem::nChannel);
}

// Item copier for the output list: the channel, split-mode count, split modes and display sources.
void CopyOutputItem(const MatrixOutputItem* source, MatrixOutputItem* destination) {
    CVersionedCopy<MatrixOutputItem> copy(source, destination);
    copy.Value(&MatrixOutputItem::nChannel);
    copy.Value(&MatrixOutputItem::nSplitModeCount);
    copy.Value(&MatrixOutputItem::nSplitModes);
    copy.Value(&MatrixOutputItem::nDisplaySources);
}

// A list of N items after {dwSize, count}: the count when both lists reach it; the items, all N
// at each side's stride, only when both first items have a size and both lists hold N of them.
template <class List, class Item, size_t N>
void CopyItemList(const List* source, List* destination, void (*copier)(const Item*, Item*)) {
    // A null list on either side leaves the destination untouched.
    if (!source || !destination) return;
    // Eight bytes is the dwSize word plus the count word that lead each list.
    constexpr uint32_t kHead = 8;
    if (source->dwSize < kHead || destination->dwSize < kHead) return;
    // The count is copied before any item check, so it arrives even when the items are then
    // skipped.
    destination->nCount = source->nCount;
    // Each side's stride is the dwSize of its own first item, so the two lists may lay out items
    // at different sizes. Later items' dwSize is not read for the stride.
    const uint32_t sourceStride = source->stuItems[0].dwSize;
    const uint32_t destinationStride = destination->stuItems[0].dwSize;
    if (sourceStride == 0 || destinationStride == 0) return;
    // The arithmetic is widened to 64 bits so N times the stride cannot wrap. For example, with N
    // 4 and a stride of 12, dwSize must reach 8 + 48 = 56, and at 55 no item is copied.
    if (source->dwSize < kHead + uint64_t{N} * sourceStride ||
        destination->dwSize < kHead + uint64_t{N} * destinationStride)
        return;
    const auto* from = reinterpret_cast<const char*>(source->stuItems);
    auto* to = reinterpret_cast<char*>(destination->stuItems);
    // All N slots are copied, not just nCount of them, each at its own side's offset.
    for (size_t i = 0; i < N; ++i)
        copier(reinterpret_cast<const Item*>(from + i * sourceStride), reinterpret_cast<Item*>(to + i * destinationStride));
}

void CopyChannelList(const MatrixChannelList* source, MatrixChannelList* destination) {
    CopyItemList<MatrixChannelList, MatrixChannelItem, QB_MATRIX_MAX_CHANNELS>(source, destination, CopyChannelItem);
}

void CopyOutputList(const MatrixOutputList* source, MatrixOutputList* destination) {
    CopyItemList<MatrixOutputList, MatrixOutputItem, QB_MATRIX_MAX_OUTPUTS>(source, destination, CopyOutputItem);
}

}  // namespace

// The inputs and remote decodes share the channel-list copier, and the outputs use the output-list
// copier. Each is copied as a nested record.
void ParamConvertMatrixBaseInfo(const MatrixBaseInfo* source, MatrixBaseInfo* destination) {
    CVersionedCopy<MatrixBaseInfo> copy(source, destination);
    copy.Nested(&MatrixBaseInfo::stuInputs, CopyChannelList);
    copy.Nested(&MatrixBaseInfo::stuRemoteDecodes, CopyChannelList);
    copy.Nested(&MatrixBaseInfo::stuOutputs, CopyOutputList);
}

void ParamConvertMemoryStatus(const MatrixMemoryStatus* source, MatrixMemoryStatus* destination) {
    CVersionedCopy<MatrixMemoryStatus> copy(source, destination);
    // bValid comes first, then the memory figures, each checked on its own.
    copy.Value(&MatrixMemoryStatus::bValid);
    copy.Value(&MatrixMemoryStatus::nTotal);
    copy.Value(&MatrixMemoryStatus::nFree);
}

void ParamConvertCpuStatus(const MatrixCpuStatus* source, MatrixCpuStatus* destination) {
    CVersionedCopy<MatrixCpuStatus> copy(source, destination);
    copy.Value(&MatrixCpuStatus::bValid);
    // The pointer moves as a value, and this function neither reads nor writes the array behind
    // it. nReturned is not checked against nCapacity here.
    copy.Value(&MatrixCpuStatus::pUsages);
    copy.Value(&MatrixCpuStatus::nCapacity);
    copy.Value(&MatrixCpuStatus::nReturned);
}

void ParamConvertFanStatus(const MatrixFanStatus* source, MatrixFanStatus* destination) {
    CVersionedCopy<MatrixFanStatus> copy(source, destination);
    copy.Value(&MatrixFanStatus::bValid);
    copy.Value(&MatrixFanStatus::pItems);
    copy.Value(&MatrixFanStatus::nCapacity);
    copy.Value(&MatrixFanStatus::nReturned);
}

void ParamConvertTemperatureStatus(const MatrixTemperatureStatus* source, MatrixTemperatureStatus* destination) {
    CVersionedCopy<MatrixTemperatureStatus> copy(source, destination);
    copy.Value(&MatrixTemperatureStatus::bValid);
    copy.Value(&MatrixTemperatureStatus::pItems);
    copy.Value(&MatrixTemperatureStatus::nCapacity);
    copy.Value(&MatrixTemperatureStatus::nReturned);
}

// Copies the validity flag, the reserved word and the states, in that order.
void ParamConvertPowerStatus(const MatrixPowerStatus* source, MatrixPowerStatus* destination) {
    CVersionedCopy<MatrixPowerStatus> copy(source, destination);
    copy.Value(&MatrixPowerStatus::bValid);
    copy.Value(&MatrixPowerStatus::nReserved);
    copy.Value(&MatrixPowerStatus::nStates);
}

void ParamConvertNetStatus(const MatrixNetStatus* source, MatrixNetStatus* destination) {
    CVersionedCopy<MatrixNetStatus> copy(source, destination);
    copy.Value(&MatrixNetStatus::bValid);
    copy.Value(&MatrixNetStatus::nReserved);
}

// The six parts are copied one after another, each by its own converter. A part that fails its
// check does not stop the parts after it.
void ParamConvertMatrixStatus(const MatrixStatusInfo* source, MatrixStatusInfo* destination) {
    CVersionedCopy<MatrixStatusInfo> copy(source, destination);
    copy.Nested(&MatrixStatusInfo::stuMemory, ParamConvertMemoryStatus);
    copy.Nested(&MatrixStatusInfo::stuCpu, ParamConvertCpuStatus);
    copy.Nested(&MatrixStatusInfo::stuFans, ParamConvertFanStatus);
    copy.Nested(&MatrixStatusInfo::stuTemperatures, ParamConvertTemperatureStatus);
    copy.Nested(&MatrixStatusInfo::stuPower, ParamConvertPowerStatus);
    copy.Nested(&MatrixStatusInfo::stuNet, ParamConvertNetStatus);
}

// This item copier and the temperature item copier below both take a name through Text and a
// reading through Value.
void ParamConvertMatrixFanSpeedItem(const MatrixFanSpeedItem* source, MatrixFanSpeedItem* destination) {
    CVersionedCopy<MatrixFanSpeedItem> copy(source, destination);
    copy.Text(&MatrixFanSpeedItem::szName);
    copy.Value(&MatrixFanSpeedItem::nSpeed);
}

void ParamConvertMatrixTemperatureItem(const MatrixTemperatureItem* source, MatrixTemperatureItem* destination) {
    CVersionedCopy<MatrixTemperatureItem> copy(source, destination);
    copy.Text(&MatrixTemperatureItem::szName);
    copy.Value(&MatrixTemperatureItem::fValue);
}
