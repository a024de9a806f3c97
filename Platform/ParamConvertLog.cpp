/*
 * Copies log query conditions, log items, details, counts and capabilities. Nested times and
 * details inside a query or item pass through CopyNested, which lets a nested dwSize of 0 stand
 * for the current size. It then restores the destination's own size. ParamConvertLogDetail itself
 * applies a stricter rule and requires both sides to be full size.
 */
#include "LogRecords.h"
#include "ParamConvert.h"
#include "VersionedCopy.h"

namespace {

// A nested record whose dwSize is 0 counts as one of the current size: the copier sees it so.
template <class R>
void CopyNested(const R* source, R* destination, void (*copier)(const R*, R*)) {
    // Works on a local copy so that the caller's source keeps its zero dwSize.
    R sourceCopy = *source;
    if (sourceCopy.dwSize == 0) sourceCopy.dwSize = sizeof(R);
    // The destination's dwSize is patched in place and restored after the copier returns, so the
    // caller still sees its own value, 0 included.
    const uint32_t kept = destination->dwSize;
    if (kept == 0) destination->dwSize = sizeof(R);
    copier(&sourceCopy, destination);
    destination->dwSize = kept;
}

void CopyTime(const QB_SdkTime* source, QB_SdkTime* destination) {
    CopyNested<QB_SdkTime>(source, destination, +[](const QB_SdkTime* from, QB_SdkTime* to) {
        ParamConvertTime(reinterpret_cast<const SdkTimeRecord*>(from), reinterpret_cast<SdkTimeRecord*>(to));
    });
}

// This route matters because ParamConvertLogDetail rejects any size below sizeof(LogDetail).
// Without CopyNested, a zero-size nested detail would copy nothing.
void CopyDetail(const LogDetail* source, LogDetail* destination) {
    CopyNested<LogDetail>(source, destination, &ParamConvertLogDetail);
}

}  // namespace

void ParamConvertLogQueryCondition(const LogQueryCondition* source, LogQueryCondition* destination) {
    CVersionedCopy<LogQueryCondition> copy(source, destination);
    copy.Nested(&LogQueryCondition::stuStartTime, &CopyTime);
    copy.Nested(&LogQueryCondition::stuEndTime, &CopyTime);
    copy.Text(&LogQueryCondition::szTypes);
    copy.Value(&LogQueryCondition::nStartNo);
}

void ParamConvertLogItem(const LogItem* source, LogItem* destination) {
    CVersionedCopy<LogItem> copy(source, destination);
    copy.Nested(&LogItem::stuTime, &CopyTime);
    copy.Text(&LogItem::szUser);
    copy.Text(&LogItem::szType);
    copy.Nested(&LogItem::stuDetail, &CopyDetail);
}

void ParamConvertLogDetail(const LogDetail* source, LogDetail* destination) {
    // Both pointers must be non-null and both dwSize values at least the full record. Otherwise
    // nothing is copied.
    if (!source || !destination || source->dwSize < sizeof(LogDetail) || destination->dwSize < sizeof(LogDetail))
        return;
    // CopyRecordText gets both array sizes, so the text is bounded by each side's buffer.
    CopyRecordText(destination->szText, sizeof destination->szText, source->szText, sizeof source->szText);
}

void ParamConvertLogCount(const LogCount* source, LogCount* destination) {
    CVersionedCopy<LogCount> copy(source, destination);
    copy.Value(&LogCount::nCount);
}

// The five capability fields are copied in declaration order.
void ParamConvertLogCaps(const LogCaps* source, LogCaps* destination) {
    CVersionedCopy<LogCaps> copy(source, destination);
    copy.Value(&LogCaps::nMaxSize);
    copy.Value(&LogCaps::nMaxPageSize);
    copy.Value(&LogCaps::bSupportStartNo);
    copy.Value(&LogCaps::bSupportTypeFilter);
    copy.Value(&LogCaps::bSupportTimeFilter);
}
