// Converters of the cabin LED methods that go as a generic request: the time schedule of one
// index (set and read), a displayed content and the sign's character encoding. A schedule
// entry travels as one text of its seven numbers: "<enable> hh:mm:ss-hh:mm:ss".
#pragma once

#include <json/value.h>

#include "quenbry/quenbry.h"

bool EncodeCabinLedSetTimeScheduleParams(const QB_CabinLedScheduleSetting& input, Json::Value& params);
bool EncodeCabinLedGetTimeScheduleParams(const QB_CabinLedIndexQuery& input, Json::Value& params);
// False when the schedule array is missing or an entry does not give seven numbers; the
// entries before the bad one are filled, those after the answer's end keep what they held.
bool DecodeCabinLedGetTimeScheduleResult(const Json::Value& result, QB_CabinLedSchedule& output);
bool EncodeCabinLedGetContentParams(const QB_CabinLedContentQuery& input, Json::Value& params);
bool DecodeCabinLedGetContentResult(const Json::Value& result, QB_CabinLedContentInfo& output);
bool DecodeCabinLedGetCharacterEncodingResult(const Json::Value& result, QB_CabinLedCharacterEncoding& output);
