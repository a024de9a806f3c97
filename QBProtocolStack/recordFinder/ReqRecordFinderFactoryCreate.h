// "RecordFinder.factory.create": a finder instance for one record set; the answer's "result" is
// its object id (0 fails with -1).
#pragma once

#include "records/RecordTypeTable.h"
#include "core/ReqFactoryInstance.h"

class CReqRecordFinderFactoryCreate : public CReqFactoryInstanceBase {
public:
    CReqRecordFinderFactoryCreate() : CReqFactoryInstanceBase("RecordFinder.factory.create") {}
    void SetParams(const CReqEnvelope& envelope, int32_t recordType) {
        SetEnvelope(envelope);
        m_recordType = recordType;
    }
    // "name": the set's word, or null for a type outside 1 to 9.
    int32_t EncodeParams(Json::Value& root) override {
        const char* name = RecordFinderSetName(m_recordType);
        root["params"]["name"] = name ? Json::Value(name) : Json::Value();
        return 1;
    }

private:
    int32_t m_recordType = 0;
};
