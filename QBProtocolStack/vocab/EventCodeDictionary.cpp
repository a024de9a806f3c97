/*
 * Builds four maps once per process from the SDK and analysis event tables, name to number and
 * number to name for each numbering, and answers lookups from them. Each row's direction decides
 * which of its two maps it enters. The number-to-name lookups copy into caller buffers through
 * CopyName.
 */
#include "vocab/EventCodeDictionary.h"

#include <cstring>

#include "vocab/EventCodeTables.h"

namespace {

// The copy rule of the number-to-name lookups: the last byte is not written.
void CopyName(const std::string& name, char* buffer, int32_t size) {
    // A null buffer or a size below 1 writes nothing. Example: "All" with size 6 writes
    // 'A','l','l' and zeros at indices 3 and 4, while index 5 keeps its old byte.
    if (!buffer || size < 1) return;
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t copied = name.size() < room ? name.size() : room;
    memcpy(buffer, name.data(), copied);
    if (copied < room) memset(buffer + copied, 0, room - copied);
}

}  // namespace

CEventCodeDictionary* CEventCodeDictionary::GetInstance() {
    // The static is initialized only once, even when the first calls come from several threads.
    static CEventCodeDictionary* const instance = new CEventCodeDictionary;
    return instance;
}

CEventCodeDictionary::CEventCodeDictionary() {
    // Where a number carries two names the table lists the reverse lookup's name first:
    // try_emplace keeps the first.
    for (size_t i = 0; i < kSdkEventTypeRowCount; ++i) {
        const EventCodeRow& row = kSdkEventTypeRows[i];
        const auto number = static_cast<int32_t>(row.number);
        // For names, insert_or_assign lets a later row with the same name replace the earlier
        // number.
        if (row.direction != kNumberToNameOnly) m_codeToEventType.insert_or_assign(row.name, number);
        if (row.direction != kNameToNumberOnly) m_eventTypeToCode.try_emplace(number, row.name);
    }
    for (size_t i = 0; i < kAnalysisEventTypeRowCount; ++i) {
        const EventCodeRow& row = kAnalysisEventTypeRows[i];
        if (row.direction != kNumberToNameOnly) m_codeToAnalysisType.insert_or_assign(row.name, row.number);
        if (row.direction != kNameToNumberOnly) m_analysisTypeToCode.try_emplace(row.number, row.name);
    }
}

int32_t CEventCodeDictionary::GetEventType(const char* name) const {
    if (!name) return 0;
    auto it = m_codeToEventType.find(name);
    return it == m_codeToEventType.end() ? 0 : it->second;
}

uint32_t CEventCodeDictionary::GetAnalysisEventType(const char* name) const {
    if (!name) return 0;
    auto it = m_codeToAnalysisType.find(name);
    return it == m_codeToAnalysisType.end() ? 0 : it->second;
}

void CEventCodeDictionary::GetEventCodeName(int32_t eventType, char* buffer, int32_t size) const {
    auto it = m_eventTypeToCode.find(eventType);
    if (it != m_eventTypeToCode.end()) CopyName(it->second, buffer, size);
}

void CEventCodeDictionary::GetAnalysisEventName(uint32_t analysisType, char* buffer, int32_t size) const {
    auto it = m_analysisTypeToCode.find(analysisType);
    if (it == m_analysisTypeToCode.end()) {
        CopyName("All", buffer, size);
        return;
    }
    CopyName(it->second, buffer, size);
    // Terminates at index size-1, so a longer name is cut to size-1 characters and still ends in a
    // terminator.
    if (buffer && size >= 1) buffer[size - 1] = '\0';
}

void CEventCodeDictionary::GetAnalysisEventNameEx(uint32_t analysisType, char* buffer, int32_t size,
                                                  bool secondName) const {
    // Any other type, or the flag off, gives the usual name or "All".
    if (secondName && analysisType == 0x10E)
        CopyName("TrafficYellowInRoute", buffer, size);
    else
        GetAnalysisEventName(analysisType, buffer, size);
}

// Linear search through the pairs; gaps such as 8, 9 or 21 are unmapped and give -1.
int32_t AlarmTypeToEventType(int32_t alarmType) {
    struct Mapping {
        int32_t alarmType;
        int32_t eventType;
    };
    static const Mapping kMappings[] = {
        {1, 0x2101},   {2, 0x2102},   {3, 0x2103},   {4, 0x2104},   {5, 0x2105},   {6, 0x2106},
        {7, 0x2107},   {10, 0x210A},  {11, 0x210B},  {12, 0x210C},  {13, 0x210F},  {14, 0x2110},
        {15, 0x2111},  {16, 0x2112},  {17, 0x2114},  {18, 0x2116},  {19, 0x2118},  {20, 0x2117},
        {22, 0x2122},  {23, 0x2123},  {25, 0x2119},  {26, 0x211A},  {27, 0x211B},  {28, 0x211C},
        {30, 0x211E},  {32, 0x211F},  {33, 0x2120},  {34, 0x2121},  {35, 0x2124},  {36, 0x2125},
        {156, 0x210E}, {161, 0x2113}, {162, 0x2115}, {164, 0x211D}, {165, 0x2126}, {166, 0x2127},
        {167, 0x2128}, {168, 0x212A}, {169, 0x212B}, {170, 0x2129}, {194, 0x2185}, {202, 0x2187},
    };
    // Fails the build when a pair is added or removed without updating this count.
    static_assert(sizeof(kMappings) / sizeof(kMappings[0]) == 42);
    for (const Mapping& m : kMappings)
        if (m.alarmType == alarmType) return m.eventType;
    return -1;
}
