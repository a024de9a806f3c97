// The size-checked copy of the host's subscription record (QB_Subscribe).
#pragma once

#include "quenbry/quenbry.h"

// Nothing is copied when either record is missing or has dwSize 0. The code list is copied when
// both records reach its end as its own dwSize says (1028 when 0) and both lists are at least
// 1028 bytes; the callback and the user value each when both records reach their ends.
void ParamConvertSubscribeParam(const QB_SubscribeParam* source, QB_SubscribeParam* destination);
