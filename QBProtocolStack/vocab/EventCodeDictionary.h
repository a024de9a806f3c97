// The process-wide, read-only dictionary between device event-code names and the SDK's two
// numberings of events (SDK event types and analysis event types), in both directions.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CEventCodeDictionary {
public:
    // Built on first use; never changed or destroyed afterwards, so lookups need no lock.
    static CEventCodeDictionary* GetInstance();

    // 0 when the name is absent (names are case-sensitive).
    int32_t GetEventType(const char* name) const;
    uint32_t GetAnalysisEventType(const char* name) const;

    // Copy at most size-1 characters of the name, zero-fill up to index size-2, and leave the
    // byte at index size-1 as it was. An absent number leaves the buffer untouched.
    void GetEventCodeName(int32_t eventType, char* buffer, int32_t size) const;
    // As above, then terminates at index size-1; an absent number gives "All".
    void GetAnalysisEventName(uint32_t analysisType, char* buffer, int32_t size) const;
    // With the flag, 0x10E gives its second name "TrafficYellowInRoute".
    void GetAnalysisEventNameEx(uint32_t analysisType, char* buffer, int32_t size, bool secondName) const;

    size_t EventTypeNameCount() const { return m_codeToEventType.size(); }
    size_t EventTypeNumberCount() const { return m_eventTypeToCode.size(); }
    size_t AnalysisTypeNameCount() const { return m_codeToAnalysisType.size(); }
    size_t AnalysisTypeNumberCount() const { return m_analysisTypeToCode.size(); }

private:
    CEventCodeDictionary();

    std::map<std::string, int32_t> m_codeToEventType;
    std::map<int32_t, std::string> m_eventTypeToCode;
    std::map<std::string, uint32_t> m_codeToAnalysisType;
    std::map<uint32_t, std::string> m_analysisTypeToCode;
};

// Numeric alarm types (1 to 202) of some device answers to SDK event types; -1 when unmapped.
int32_t AlarmTypeToEventType(int32_t alarmType);
