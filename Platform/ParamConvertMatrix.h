// Size-checked copiers of the matrix family's records (the copy rule of VersionedCopy.h).
#pragma once

#include <cstdint>
#include <vector>

#include "MatrixRecords.h"

// Cards and base information. The base information's lists count with their own dwSize (their
// full size when 0); a list's items are copied only when both lists hold all their items at
// the stride of their first item's dwSize.
void ParamConvertQueryCardInfoIn(const MatrixCardQuery* source, MatrixCardQuery* destination);
void ParamConvertMatrixCardInfo(const MatrixCardInfo* source, MatrixCardInfo* destination);
void ParamConvertQueryBaseInfoIn(const MatrixBaseInfoQuery* source, MatrixBaseInfoQuery* destination);
void ParamConvertMatrixBaseInfo(const MatrixBaseInfo* source, MatrixBaseInfo* destination);

// The status record, part by part; each part counts with its own dwSize.
void ParamConvertMatrixStatus(const MatrixStatusInfo* source, MatrixStatusInfo* destination);
void ParamConvertMemoryStatus(const MatrixMemoryStatus* source, MatrixMemoryStatus* destination);
void ParamConvertCpuStatus(const MatrixCpuStatus* source, MatrixCpuStatus* destination);
void ParamConvertFanStatus(const MatrixFanStatus* source, MatrixFanStatus* destination);
void ParamConvertTemperatureStatus(const MatrixTemperatureStatus* source, MatrixTemperatureStatus* destination);
void ParamConvertPowerStatus(const MatrixPowerStatus* source, MatrixPowerStatus* destination);
void ParamConvertNetStatus(const MatrixNetStatus* source, MatrixNetStatus* destination);
void ParamConvertMatrixFanSpeedItem(const MatrixFanSpeedItem* source, MatrixFanSpeedItem* destination);
void ParamConvertMatrixTemperatureItem(const MatrixTemperatureItem* source, MatrixTemperatureItem* destination);

// Remote channels.
void ParamConvertRemoteChannelQuery(const RemoteChannelQuery* source, RemoteChannelQuery* destination);
void ParamConvertRemoteChannelInfo(const RemoteChannelInfo* source, RemoteChannelInfo* destination);
void ParamConvertSetRemoteChannel(const SetRemoteChannelParam* source, SetRemoteChannelParam* destination);

// Monitor walls and spliced screens. ListOut copies at most the host's capacity (and, inside a
// wall, at most the host's block and output capacities, into the host's own arrays) and sets
// the returned count; ListIn makes internal copies of the host's records with their arrays.
void ParamConvertMonitorWallRect(const MonitorWallRect* source, MonitorWallRect* destination);
void ParamConvertMonitorWallListOut(const std::vector<OwnedMonitorWall>& walls, MonitorWallList* host);
std::vector<OwnedMonitorWall> ParamConvertMonitorWallListIn(const MonitorWallList* host);
void ParamConvertSpliceScreenListOut(const std::vector<VideoOutputCompositeRecord>& screens, SpliceScreenList* host);
std::vector<VideoOutputCompositeRecord> ParamConvertSpliceScreenListIn(const SpliceScreenList* host);
void ParamConvertSpliceScreenQuery(const SpliceScreenQuery* source, SpliceScreenQuery* destination);
void ParamConvertMonitorWallApplyResult(const ConfigApplyResult* source, ConfigApplyResult* destination);
void ParamConvertSpliceScreenApplyResult(const ConfigApplyResult* source, ConfigApplyResult* destination);

// Split screens; the nested source counts with its own dwSize (276 when 0).
void ParamConvertGetSplitModeIn(const SplitModeQuery* source, SplitModeQuery* destination);
void ParamConvertGetSplitModeOut(const SplitModeInfo* source, SplitModeInfo* destination);
void ParamConvertSetSplitModeIn(const SetSplitModeParam* source, SetSplitModeParam* destination);
void ParamConvertSplitGroupCountIn(const SplitGroupCountQuery* source, SplitGroupCountQuery* destination);
void ParamConvertSplitGroupCountOut(const SplitGroupCountInfo* source, SplitGroupCountInfo* destination);
void ParamConvertGetSplitSourceIn(const SplitSourceQuery* source, SplitSourceQuery* destination);
void ParamConvertGetSplitSourceOut(const SplitSourceInfo* source, SplitSourceInfo* destination);
void ParamConvertSetSplitSourceIn(const SetSplitSourceParam* source, SetSplitSourceParam* destination);

// Video outputs.
void ParamConvertVideoOutputChannel(const VideoOutputChannelQuery* source, VideoOutputChannelQuery* destination);
void ParamConvertVideoOutputCaps(const VideoOutputCaps* source, VideoOutputCaps* destination);
void ParamConvertVideoOutputSettingResult(const VideoOutputSettingResult* source, VideoOutputSettingResult* destination);
void ParamConvertVideoOutputMargin(const VideoOutputMargin* source, VideoOutputMargin* destination);
void ParamConvertVideoOutputColor(const VideoOutputColor* source, VideoOutputColor* destination);
void ParamConvertVideoOutputBackground(const VideoOutputBackground* source, VideoOutputBackground* destination);
void ParamConvertVideoOutputLayoutParam(const VideoOutputLayoutParam* source, VideoOutputLayoutParam* destination);

// The module's own copy of a QB_VideoOutputSetting: each option record the host gives (and its
// dwSize covers) gets a record of its own here, owned by the copy; the pointers of `setting`
// lead into it. The size is kept as the host's three words; a layout's rects stay the host's.
struct VideoOutputSettingCopy {
    VideoOutputSetting setting{};
    VideoOutputMargin margin{};
    VideoOutputColor color{};
    VideoOutputBackground background{};
    VideoOutputSize size{};
    VideoOutputLayoutParam layout{};

    VideoOutputSettingCopy() { setting.dwSize = sizeof(VideoOutputSetting); }
    VideoOutputSettingCopy(const VideoOutputSettingCopy&) = delete;
    VideoOutputSettingCopy& operator=(const VideoOutputSettingCopy&) = delete;
};
// Nothing when either side is null.
void ParamConvertVideoOutputSetting(const VideoOutputSetting* source, VideoOutputSettingCopy* destination);
