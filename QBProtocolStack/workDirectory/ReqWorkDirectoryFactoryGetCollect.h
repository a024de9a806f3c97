// "workDirectory.factory.getCollect": the names of the directories recordings go to. The body
// is built here: "method", "session" and "id" only, never an "object".
#pragma once

#include <string>
#include <vector>

#include "core/ReqSelfBuilt.h"

class CReqWorkDirectoryFactoryGetCollect : public CReqSelfBuilt {
public:
    CReqWorkDirectoryFactoryGetCollect() : CReqSelfBuilt("workDirectory.factory.getCollect") {}
    void SetParams(const CReqEnvelope& envelope) { SetSelfEnvelope(envelope); }
    std::unique_ptr<char[]> Encode(uint32_t& length) override;
    // Not JSON, or a "result" that is not true: QB_ERROR_INVALID_ANSWER. The list is emptied first.
    int32_t Parse(const char* text, uint32_t length) override;
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};
