/*
 * Copies a host subscription record one part at a time with CVersionedCopy. The nested code list
 * goes through its own copier, which copies only the code text; the callback and the user value
 * follow.
 */
#include "modules/alarm/SubscribeParamConvert.h"

#include "VersionedCopy.h"

namespace {

void ParamConvertCodeList(const QB_EventCodeList* source, QB_EventCodeList* destination) {
    CVersionedCopy<QB_EventCodeList> copy(source, destination);
    copy.Text(&QB_EventCodeList::szCodes);
}

}  // namespace

void ParamConvertSubscribeParam(const QB_SubscribeParam* source, QB_SubscribeParam* destination) {
    CVersionedCopy<QB_SubscribeParam> copy(source, destination);
    copy.Nested(&QB_SubscribeParam::codeList, &ParamConvertCodeList);
    copy.Value(&QB_SubscribeParam::pfnCallback);
    copy.Value(&QB_SubscribeParam::pUser);
}
