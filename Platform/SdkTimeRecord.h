// The SDK's 32-byte time record, as the request layer names it: the same record the protocol
// converters read and write time texts with.
#pragma once

#include <cstddef>

#include "DateTimeRecord.h"

using SdkTimeRecord = DateTimeRecord;

static_assert(sizeof(SdkTimeRecord) == 32);
static_assert(offsetof(SdkTimeRecord, reserved) == 28);
