// The monitor-wall and spliced-screen lists between the host's arrays and the table requests'
// own records, and the apply result of a table write.
#include <algorithm>
#include <cstddef>

#include "ParamConvertMatrix.h"
#include "VersionedCopy.h"

namespace {

// Where a 32-bit field of a record ends: the cut point a dwSize must reach.
#define END_OF(Record, field) (offsetof(Record, field) + sizeof(int32_t))

// Elements to take from a host array: its count, none for a missing array or a negative count.
uint32_t HostCount(const void* array, int32_t count) { return array && count > 0 ? static_cast<uint32_t>(count) : 0; }

// Copies an output's device text, channel and name. It is used in both directions: host to
// internal and internal to host.
void CopyOutput(const MonitorWallOutput* source, MonitorWallOutput* destination) {
    CVersionedCopy<MonitorWallOutput> copy(source, destination);
    copy.Text(&MonitorWallOutput::szDevice);
    copy.Value(&MonitorWallOutput::nChannel);
    copy.Text(&MonitorWallOutput::szName);
}

void CopyBlockOut(const MonitorWallBlock& source, const std::vector<MonitorWallOutput>& outputs,
                  MonitorWallBlock* host) {
    // The internal block is the source, so field by field the host block's dwSize decides what is
    // written.
    CVersionedCopy<MonitorWallBlock> copy(&source, host);
    copy.Value(&MonitorWallBlock::nLine);
    copy.Value(&MonitorWallBlock::nColumn);
    copy.Nested(&MonitorWallBlock::stuRect, ParamConvertMonitorWallRect);
    // Outputs are filled only if the host block reaches past nOutputCount, because that count is
    // written at the end.
    if (!copy.Covers(copy.Offset(&MonitorWallBlock::nOutputCount) + sizeof(int32_t))) return;
    // The host's capacity bounds the copy. For example, with capacity 4 and 6 outputs held, 4 are
    // written and nOutputCount becomes 4. A null pOutputs or a negative capacity gives 0.
    const uint32_t count = std::min<uint32_t>(HostCount(host->pOutputs, host->nOutputCapacity),
                                              static_cast<uint32_t>(outputs.size()));
    for (uint32_t k = 0; k < count; ++k) CopyOutput(&outputs[k], HostListElement<MonitorWallOutput>(host->pOutputs, k));
    host->nOutputCount = static_cast<int32_t>(count);
}

void CopyWallOut(const OwnedMonitorWall& wall, MonitorWallRecord* host) {
    // Name and grid sizes are copied first, each under the host record's size check.
    CVersionedCopy<MonitorWallRecord> copy(&wall.record, host);
    copy.Text(&MonitorWallRecord::szName);
    copy.Value(&MonitorWallRecord::nGridLine);
    copy.Value(&MonitorWallRecord::nGridColumn);
    // Blocks are written only if the host wall record reaches past nBlockCount.
    if (!copy.Covers(END_OF(MonitorWallRecord, nBlockCount))) return;
    const uint32_t count = std::min<uint32_t>(HostCount(host->pBlocks, host->nBlockCapacity),
                                              static_cast<uint32_t>(wall.blocks.size()));
    for (uint32_t j = 0; j < count; ++j)
        CopyBlockOut(wall.blocks[j], j < wall.outputs.size() ? wall.outputs[j] : std::vector<MonitorWallOutput>{},
                     HostListElement<MonitorWallBlock>(host->pBlocks, j));
    // The returned count is the number actually written, never more than the host's capacity.
    host->nBlockCount = static_cast<int32_t>(count);
}

std::vector<MonitorWallOutput> OutputsIn(const MonitorWallBlock* host) {
    std::vector<MonitorWallOutput> outputs;
    // A host block too short to hold nOutputCount yields no outputs.
    if (host->dwSize < END_OF(MonitorWallBlock, nOutputCount)) return outputs;
    // Reads the host's capacity, not its nOutputCount, so every slot the host allocated is read.
    const uint32_t count = HostCount(host->pOutputs, host->nOutputCapacity);
    outputs.resize(count);
    for (uint32_t k = 0; k < count; ++k) {
        // Each slot starts zeroed at the full current size, so fields the host record is too short
        // to carry stay zero.
        outputs[k] = MonitorWallOutput{};
        outputs[k].dwSize = sizeof(MonitorWallOutput);
        CopyOutput(HostListElement<MonitorWallOutput>(host->pOutputs, k), &outputs[k]);
    }
    return outputs;
}

OwnedMonitorWall WallIn(const MonitorWallRecord* host) {
    OwnedMonitorWall wall;
    // The internal record gets its full size before CVersionedCopy is built over it.
    wall.record.dwSize = sizeof(MonitorWallRecord);
    CVersionedCopy<MonitorWallRecord> copy(host, &wall.record);
    copy.Text(&MonitorWallRecord::szName);
    copy.Value(&MonitorWallRecord::nGridLine);
    copy.Value(&MonitorWallRecord::nGridColumn);
    if (copy.Covers(END_OF(MonitorWallRecord, nBlockCount))) {
        const uint32_t count = HostCount(host->pBlocks, host->nBlockCapacity);
        wall.blocks.resize(count);
        wall.outputs.resize(count);
        for (uint32_t j = 0; j < count; ++j) {
            const MonitorWallBlock* from = HostListElement<MonitorWallBlock>(host->pBlocks, j);
            MonitorWallBlock& block = wall.blocks[j];
            block = MonitorWallBlock{};
            block.dwSize = sizeof(MonitorWallBlock);
            // stuRect's size is set as well, because the rect is copied as a nested record that
            // has its own dwSize.
            block.stuRect.dwSize = sizeof(MonitorWallRect);
            CVersionedCopy<MonitorWallBlock> blockCopy(from, &block);
            blockCopy.Value(&MonitorWallBlock::nLine);
            blockCopy.Value(&MonitorWallBlock::nColumn);
            blockCopy.Nested(&MonitorWallBlock::stuRect, ParamConvertMonitorWallRect);
            // Outputs are read from the host block directly, with their own size rule in
            // OutputsIn.
            wall.outputs[j] = OutputsIn(from);
            // The internal capacity is the number of outputs read, not the host's figure.
            block.nOutputCapacity = static_cast<int32_t>(wall.outputs[j].size());
            // The host's nOutputCount is kept as given, but only when the host block covers it.
            if (blockCopy.Covers(END_OF(MonitorWallBlock, nOutputCount))) block.nOutputCount = from->nOutputCount;
        }
        // As with outputs, the capacity is the number of blocks read and nBlockCount stays the
        // host's.
        wall.record.nBlockCapacity = static_cast<int32_t>(count);
        wall.record.nBlockCount = host->nBlockCount;
    }
    // Link runs last, once every block and output vector has its final contents.
    wall.Link();
    return wall;
}

}  // namespace

// Copies the four edges in left, top, right, bottom order. The blocks and composites above share
// this copier for their nested rects.
void ParamConvertMonitorWallRect(const MonitorWallRect* source, MonitorWallRect* destination) {
    CVersionedCopy<MonitorWallRect> copy(source, destination);
    copy.Value(&MonitorWallRect::nLeft);
    copy.Value(&MonitorWallRect::nTop);
    copy.Value(&MonitorWallRect::nRight);
    copy.Value(&MonitorWallRect::nBottom);
}

void ParamConvertMonitorWallListOut(const std::vector<OwnedMonitorWall>& walls, MonitorWallList* host) {
    // The host list must reach nReturned, since that field is written at the end. A null or
    // shorter list is left untouched.
    if (!host || host->dwSize < END_OF(MonitorWallList, nReturned)) return;
    // With capacity 2 and 5 walls held, two host records are filled and nReturned is 2.
    const uint32_t count = std::min<uint32_t>(HostCount(host->pWalls, host->nCapacity), static_cast<uint32_t>(walls.size()));
    for (uint32_t i = 0; i < count; ++i) CopyWallOut(walls[i], HostListElement<MonitorWallRecord>(host->pWalls, i));
    host->nReturned = static_cast<int32_t>(count);
}

std::vector<OwnedMonitorWall> ParamConvertMonitorWallListIn(const MonitorWallList* host) {
    std::vector<OwnedMonitorWall> walls;
    // The input side only needs to reach nCapacity, one field short of what the output side
    // requires.
    if (!host || host->dwSize < END_OF(MonitorWallList, nCapacity)) return walls;
    // Every slot up to the capacity is read, so capacity 3 builds three walls whatever the host
    // has filled in.
    const uint32_t count = HostCount(host->pWalls, host->nCapacity);
    walls.reserve(count);
    for (uint32_t i = 0; i < count; ++i) walls.push_back(WallIn(HostListElement<MonitorWallRecord>(host->pWalls, i)));
    return walls;
}

namespace {

void CopyComposite(const VideoOutputCompositeRecord* source, VideoOutputCompositeRecord* destination) {
    CVersionedCopy<VideoOutputCompositeRecord> copy(source, destination);
    copy.Text(&VideoOutputCompositeRecord::szName);
    copy.Text(&VideoOutputCompositeRecord::szMonitorWallName);
    copy.Value(&VideoOutputCompositeRecord::nBlockIndex);
    copy.Nested(&VideoOutputCompositeRecord::stuRect, ParamConvertMonitorWallRect);
}

}  // namespace

void ParamConvertSpliceScreenListOut(const std::vector<VideoOutputCompositeRecord>& screens, SpliceScreenList* host) {
    // Same rule as the wall list: the host must reach nReturned, and the count written is bounded
    // by both the host's capacity and the screens held.
    if (!host || host->dwSize < END_OF(SpliceScreenList, nReturned)) return;
    const uint32_t count =
        std::min<uint32_t>(HostCount(host->pScreens, host->nCapacity), static_cast<uint32_t>(screens.size()));
    for (uint32_t i = 0; i < count; ++i)
        CopyComposite(&screens[i], HostListElement<VideoOutputCompositeRecord>(host->pScreens, i));
    host->nReturned = static_cast<int32_t>(count);
}

std::vector<VideoOutputCompositeRecord> ParamConvertSpliceScreenListIn(const SpliceScreenList* host) {
    std::vector<VideoOutputCompositeRecord> screens;
    // Only nCapacity needs to be covered here, since nothing is written back.
    if (!host || host->dwSize < END_OF(SpliceScreenList, nCapacity)) return screens;
    const uint32_t count = HostCount(host->pScreens, host->nCapacity);
    screens.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Each screen starts zeroed at the full current size before the host's fields are copied
        // in.
        screens[i] = VideoOutputCompositeRecord{};
        screens[i].dwSize = sizeof(VideoOutputCompositeRecord);
        // The nested rect is given its size too, so it is not treated as a zero-size record.
        screens[i].stuRect.dwSize = sizeof(MonitorWallRect);
        CopyComposite(HostListElement<VideoOutputCompositeRecord>(host->pScreens, i), &screens[i]);
    }
    return screens;
}

// The splice query carries nothing to copy, so the destination is left as given.
void ParamConvertSpliceScreenQuery(const SpliceScreenQuery*, SpliceScreenQuery*) {}

void ParamConvertMonitorWallApplyResult(const ConfigApplyResult* source, ConfigApplyResult* destination) {
    CVersionedCopy<ConfigApplyResult> copy(source, destination);
    // Only the apply result code is copied.
    copy.Value(&ConfigApplyResult::nApplyResult);
}

void ParamConvertSpliceScreenApplyResult(const ConfigApplyResult* source, ConfigApplyResult* destination) {
    // Both apply results share ConfigApplyResult, so the splice result reuses the monitor-wall
    // copier.
    ParamConvertMonitorWallApplyResult(source, destination);
}
