// The lists of an instance's presets, tours and patterns: {index, name} in the answer's order.
#pragma once

#include <string>
#include <vector>

#include "ptz/ReqPtzBase.h"

struct PtzListEntry {
    int32_t index = 0;
    std::string name;  // at most 63 bytes
};

class CReqPtzGetListBase : public CReqPtzBase {
public:
    // After "result" is true: the "params" list named by the class. A missing or null list is
    // empty; another type is empty too, or refused when the class says so.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<PtzListEntry>& Entries() const { return m_entries; }

protected:
    CReqPtzGetListBase(const char* method, const char* member, bool refuseOtherTypes)
        : CReqPtzBase(method), m_member(member), m_refuseOtherTypes(refuseOtherTypes) {}

private:
    const char* m_member;
    bool m_refuseOtherTypes;
    std::vector<PtzListEntry> m_entries;
};

class CReqPtzGetPresets : public CReqPtzGetListBase {
public:
    CReqPtzGetPresets() : CReqPtzGetListBase("ptz.getPresets", "presets", false) {}
};

class CReqPtzGetTours : public CReqPtzGetListBase {
public:
    CReqPtzGetTours() : CReqPtzGetListBase("ptz.getTours", "tours", true) {}
};

class CReqPtzGetPatterns : public CReqPtzGetListBase {
public:
    CReqPtzGetPatterns() : CReqPtzGetListBase("ptz.getPatterns", "patterns", false) {}
};
