// The records of the matrix family: the host's records under the request layer's names, and
// the internal records of the device's remote tables, split sources and video-output layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quenbry/quenbry.h"

using MatrixCardQuery = QB_MatrixCardQuery;
using MatrixCardInfo = QB_MatrixCardInfo;
using MatrixBaseInfoQuery = QB_MatrixBaseInfoQuery;
using MatrixChannelItem = QB_MatrixChannelItem;
using MatrixChannelList = QB_MatrixChannelList;
using MatrixOutputItem = QB_MatrixOutputItem;
using MatrixOutputList = QB_MatrixOutputList;
using MatrixBaseInfo = QB_MatrixBaseInfo;
using MatrixFanSpeedItem = QB_MatrixFanSpeedItem;
using MatrixTemperatureItem = QB_MatrixTemperatureItem;
using MatrixMemoryStatus = QB_MatrixMemoryStatus;
using MatrixCpuStatus = QB_MatrixCpuStatus;
using MatrixFanStatus = QB_MatrixFanStatus;
using MatrixTemperatureStatus = QB_MatrixTemperatureStatus;
using MatrixPowerStatus = QB_MatrixPowerStatus;
using MatrixNetStatus = QB_MatrixNetStatus;
using MatrixStatusInfo = QB_MatrixStatusInfo;
using RemoteChannelInfo = QB_RemoteChannelInfo;
using RemoteChannelQuery = QB_RemoteChannelQuery;
using SetRemoteChannelParam = QB_SetRemoteChannelParam;
using MonitorWallRect = QB_MonitorWallRect;
using MonitorWallOutput = QB_MonitorWallOutput;
using MonitorWallBlock = QB_MonitorWallBlock;
using MonitorWallRecord = QB_MonitorWallRecord;
using MonitorWallList = QB_MonitorWallList;
using VideoOutputCompositeRecord = QB_VideoOutputCompositeRecord;
using SpliceScreenList = QB_SpliceScreenList;
using SpliceScreenQuery = QB_SpliceScreenQuery;
using ConfigApplyResult = QB_ConfigApplyResult;
using SplitModeQuery = QB_SplitModeQuery;
using SplitModeInfo = QB_SplitModeInfo;
using SetSplitModeParam = QB_SetSplitModeParam;
using SplitGroupCountQuery = QB_SplitGroupCountQuery;
using SplitGroupCountInfo = QB_SplitGroupCountInfo;
using SplitSourceQuery = QB_SplitSourceQuery;
using SplitSourceInfo = QB_SplitSourceInfo;
using SetSplitSourceParam = QB_SetSplitSourceParam;
using VideoOutputMargin = QB_VideoOutputMargin;
using VideoOutputColor = QB_VideoOutputColor;
using VideoOutputBackground = QB_VideoOutputBackground;
using VideoOutputSize = QB_VideoOutputSize;
using VideoOutputLayoutParam = QB_VideoOutputLayoutParam;
using VideoOutputSetting = QB_VideoOutputSetting;
using VideoOutputSettingResult = QB_VideoOutputSettingResult;
using VideoOutputChannelQuery = QB_VideoOutputChannelQuery;
using VideoOutputCaps = QB_VideoOutputCaps;

// One entry of the device's "RemoteDevice" table; the id is the entry's key.
struct RemoteDeviceRecord {
    uint32_t dwSize;
    char id[64];
    char name[64];
    int32_t enable;
    int32_t deviceClass;
    int32_t definition;      // -1: none
    int32_t protocolType;
    int32_t videoInputChannels;
    int32_t audioInputChannels;
    char address[48];
    int32_t port;
    char userName[64];
    char password[64];
};

// One entry of the "RemoteChannel" table: which channel of which remote device feeds an input.
struct RemoteChannelRecord {
    int32_t enable;
    char device[64];         // the id of a RemoteDeviceRecord
    int32_t channel;
};

// The split capabilities of one output.
struct SplitCaps {
    int32_t modes[QB_MATRIX_MAX_SPLIT_MODES];
    int32_t modeCount;
    int32_t displaySources;
};

// The source of one split window as the device describes it.
struct SplitSource {
    int32_t valid;           // 1 when the answer described a source
    int32_t enable;
    int32_t deviceKind;      // 0 the device itself, 1 a remote device
    char device[64];         // the remote device's id; empty for a local input and for "Remote"
    int32_t mapChannel;
    int32_t videoChannel;
    int32_t videoStream;
    int32_t audioChannel;
    int32_t audioStream;
    int32_t remoteChannel;
};

// The parameter block of the layout request.
struct VideoOutputLayout {
    int32_t surface;
    int32_t enable;
    MonitorWallRect source;
    MonitorWallRect destination;
    int32_t zOrder;
};

// A wall with its own block and output arrays; the record's pointers lead into them. Moving
// keeps the arrays where they are, so the pointers stay good; copying is not offered.
struct OwnedMonitorWall {
    MonitorWallRecord record{};
    std::vector<MonitorWallBlock> blocks;
    std::vector<std::vector<MonitorWallOutput>> outputs;

    OwnedMonitorWall() = default;
    OwnedMonitorWall(OwnedMonitorWall&&) = default;
    OwnedMonitorWall& operator=(OwnedMonitorWall&&) = default;
    OwnedMonitorWall(const OwnedMonitorWall&) = delete;
    OwnedMonitorWall& operator=(const OwnedMonitorWall&) = delete;

    // Points the record at the block array and every block at its outputs.
    void Link() {
        record.pBlocks = blocks.empty() ? nullptr : blocks.data();
        for (size_t i = 0; i < blocks.size() && i < outputs.size(); ++i)
            blocks[i].pOutputs = outputs[i].empty() ? nullptr : outputs[i].data();
    }
};

static_assert(sizeof(MatrixCardInfo) == 116);
static_assert(offsetof(MatrixCardInfo, szAddress) == 60 && offsetof(MatrixCardInfo, nStatus) == 112);
static_assert(sizeof(MatrixChannelList) == 12008 && sizeof(MatrixOutputItem) == 272);
static_assert(sizeof(MatrixOutputList) == 69640 && sizeof(MatrixBaseInfo) == 93660);
static_assert(offsetof(MatrixBaseInfo, stuRemoteDecodes) == 12012 && offsetof(MatrixBaseInfo, stuOutputs) == 24020);
static_assert(sizeof(MatrixFanSpeedItem) == 40 && sizeof(MatrixTemperatureItem) == 40);
static_assert(sizeof(MatrixMemoryStatus) == 16 && sizeof(MatrixPowerStatus) == 28 && sizeof(MatrixNetStatus) == 20);
static_assert(sizeof(RemoteChannelInfo) == 276 && sizeof(SetRemoteChannelParam) == 284);
static_assert(sizeof(SplitSourceInfo) == 280 && sizeof(SetSplitSourceParam) == 288);
static_assert(sizeof(MonitorWallRect) == 20 && sizeof(MonitorWallOutput) == 136);
static_assert(sizeof(VideoOutputCompositeRecord) == 156 && sizeof(ConfigApplyResult) == 8);
static_assert(sizeof(RemoteDeviceRecord) == 336 && sizeof(RemoteChannelRecord) == 72);
static_assert(sizeof(VideoOutputCaps) == 20 && sizeof(VideoOutputSize) == 12);
