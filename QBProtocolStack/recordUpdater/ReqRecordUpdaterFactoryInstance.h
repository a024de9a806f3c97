// "RecordUpdater.factory.instance": an updater instance for one record set; the answer's
// "result" is its object id (0 fails with -1).
#pragma once

#include <string>

#include "records/RecordTypeTable.h"
#include "core/ReqFactoryInstance.h"

class CReqRecordUpdaterFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqRecordUpdaterFactoryInstance() : CReqFactoryInstanceBase("RecordUpdater.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope, int32_t recordType) {
        SetEnvelope(envelope);
        m_recordType = recordType;
        const char* name = RecordUpdaterSetName(recordType);
        m_name = name ? name : "";
    }
    // "params" : null when the set has no updater name.
    int32_t EncodeParams(Json::Value& root) override {
        root["params"] = Json::Value();
        if (!m_name.empty()) root["params"]["name"] = Json::Value(m_name);
        return 1;
    }

private:
    int32_t m_recordType = -1;
    std::string m_name;
};

// "RecordUpdater.destroy": ends the updater named by the envelope's object id.
class CReqRecordUpdaterDestroy : public CReqBase {
public:
    CReqRecordUpdaterDestroy() : CReqBase("RecordUpdater.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
