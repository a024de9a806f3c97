#include <cstring>

#include "ParamConvert.h"
#include "VersionedCopy.h"

namespace {

constexpr size_t kItemsOffset = offsetof(NameListRecord, items);
constexpr size_t kNameCopyLimit = sizeof(NameListItem::name) - 1;

// Each record lays its items out with the stride of its own first item. A record that cannot
// hold all 128 items at that stride within its dwSize has its items left alone, so a host's
// odd stride never makes the copier reach past the bytes the host gave.
uint32_t ItemStride(const NameListRecord* record) {
    const uint32_t stride = record->items[0].dwSize;
    const uint64_t needed = kItemsOffset + uint64_t{kNameListCapacity - 1} * stride + sizeof(NameListItem);
    return needed <= record->dwSize ? stride : 0;
}

const NameListItem* ItemAt(const NameListRecord* record, uint32_t stride, uint32_t index) {
    return reinterpret_cast<const NameListItem*>(reinterpret_cast<const char*>(record) + kItemsOffset +
                                                 size_t{stride} * index);
}

}  // namespace

void ParamConvertNameList(const NameListRecord* source, NameListRecord* destination) {
    if (!source || !destination) return;
    if (source->dwSize < kItemsOffset || destination->dwSize < kItemsOffset) return;
    destination->count = source->count;
    if (source->dwSize < sizeof(NameListRecord) || destination->dwSize < sizeof(NameListRecord)) return;

    const uint32_t sourceStride = ItemStride(source);
    const uint32_t destinationStride = ItemStride(destination);
    if (sourceStride == 0 || destinationStride == 0) return;
    for (uint32_t i = 0; i < kNameListCapacity; ++i) {
        const NameListItem* from = ItemAt(source, sourceStride, i);
        auto* to = const_cast<NameListItem*>(ItemAt(destination, destinationStride, i));
        if (from->dwSize < sizeof(NameListItem) || to->dwSize < sizeof(NameListItem)) continue;
        // At most 63 bytes, zeros after a shorter name; the last byte of a longer one is kept.
        std::strncpy(to->name, from->name, kNameCopyLimit);
    }
}
