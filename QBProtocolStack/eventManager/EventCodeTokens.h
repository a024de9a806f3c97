// The event codes of a subscription's list, split at "&&".
#pragma once

#include <string>
#include <vector>

#include "EventSubscribeRecords.h"

// The tokens in order; none for an empty list.
std::vector<std::string> SplitEventCodes(const EventCodeList& list);
