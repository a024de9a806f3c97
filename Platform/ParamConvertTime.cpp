/*
 * Copies the SDK time record field by field through CVersionedCopy, plus a variant for a nested
 * time whose destination may declare no size.
 */
#include "ParamConvert.h"
#include "VersionedCopy.h"

void ParamConvertTime(const SdkTimeRecord* source, SdkTimeRecord* destination) {
    CVersionedCopy<SdkTimeRecord> copy(source, destination);
    copy.Value(&SdkTimeRecord::year);
    copy.Value(&SdkTimeRecord::month);
    copy.Value(&SdkTimeRecord::day);
    copy.Value(&SdkTimeRecord::hour);
    copy.Value(&SdkTimeRecord::minute);
    copy.Value(&SdkTimeRecord::second);
    copy.Value(&SdkTimeRecord::reserved);
}

void ParamConvertNestedTime(const SdkTimeRecord* source, SdkTimeRecord* destination) {
    // A zero dwSize is raised to sizeof(SdkTimeRecord) only for the copy, so ParamConvertTime sees
    // the full record size; the caller's 0 is put back afterward.
    const uint32_t kept = destination->dwSize;
    if (kept == 0) destination->dwSize = sizeof(SdkTimeRecord);
    ParamConvertTime(source, destination);
    destination->dwSize = kept;
}
