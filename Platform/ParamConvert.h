// Size-checked copiers of the SDK's versioned records. Each copies only the fields that both
// records' dwSize cover; dwSize itself is never copied, and nothing is reported.
#pragma once

#include "NameListRecord.h"
#include "RealPlayParams.h"
#include "SdkTimeRecord.h"

void ParamConvertTime(const SdkTimeRecord* source, SdkTimeRecord* destination);
void ParamConvertNameList(const NameListRecord* source, NameListRecord* destination);
void ParamConvertRealPlayParam(const RealPlayParams* source, RealPlayParams* destination);
