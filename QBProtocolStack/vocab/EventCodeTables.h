// The fixed rows behind the event-code dictionary.
#pragma once

#include <cstddef>
#include <cstdint>

enum EventCodeDirection : uint8_t {
    kBothWays,
    kNameToNumberOnly,  // the number has no name to go back to
    kNumberToNameOnly,  // a name the devices never send, kept for the number's text
};

struct EventCodeRow {
    const char* name;
    uint32_t number;
    EventCodeDirection direction;
};

extern const EventCodeRow kSdkEventTypeRows[];
extern const size_t kSdkEventTypeRowCount;
extern const EventCodeRow kAnalysisEventTypeRows[];
extern const size_t kAnalysisEventTypeRowCount;
