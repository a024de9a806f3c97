// The records of the device's operation log, under the names the request layer and the log
// module use; their layouts are the public ones and keep their 32-bit sizes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quenbry/quenbry.h"

using LogQueryCondition = QB_LogQueryParam;
using LogItem = QB_LogItem;
using LogDetail = QB_LogDetail;
using LogCount = QB_LogCount;
using LogCaps = QB_LogCaps;
using LogPageRequest = QB_LogPageRequest;
using LogPageResult = QB_LogQueryResult;

static_assert(sizeof(LogQueryCondition) == 200 && offsetof(LogQueryCondition, nStartNo) == 196);
static_assert(sizeof(LogItem) == 1224 && offsetof(LogItem, szUser) == 36 && offsetof(LogItem, szType) == 68 &&
              offsetof(LogItem, stuDetail) == 196);
static_assert(sizeof(LogDetail) == 1028 && sizeof(LogCount) == 8 && sizeof(LogCaps) == 24);
static_assert(offsetof(LogPageResult, nReturned) + sizeof(int32_t) <= sizeof(LogPageResult));

void ParamConvertLogQueryCondition(const LogQueryCondition* source, LogQueryCondition* destination);
void ParamConvertLogItem(const LogItem* source, LogItem* destination);
void ParamConvertLogDetail(const LogDetail* source, LogDetail* destination);
void ParamConvertLogCount(const LogCount* source, LogCount* destination);
void ParamConvertLogCaps(const LogCaps* source, LogCaps* destination);
