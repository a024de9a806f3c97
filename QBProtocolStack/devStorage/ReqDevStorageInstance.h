// The devStorage instance pair and the list of storage names. An instance is made for one
// storage device by name; its "result" is read as an unsigned number and, when that gives 0,
// as a signed one, so an id the device writes as a negative number is kept.
#pragma once

#include <string>
#include <vector>

#include "core/ReqBase.h"
#include "core/ReqNamedDestroy.h"

class CReqDevStorageFactoryInstance : public CReqBase {
public:
    CReqDevStorageFactoryInstance() : CReqBase("devStorage.factory.instance") {}
    // A null name is sent as the empty name.
    void SetParams(const CReqEnvelope& envelope, const char* name);
    int32_t EncodeParams(Json::Value& root) override;
    // The instance's id becomes the request's object id; -1 when it is 0.
    int32_t DecodeResult(const Json::Value& root) override;

private:
    std::string m_name;
};

class CReqDevStorageDestroy : public CReqNamedDestroy {
public:
    CReqDevStorageDestroy() : CReqNamedDestroy("devStorage.destroy") {}
};

// "devStorage.factory.getCollect": the names of the storage devices.
class CReqDevStorageFactoryGetCollect : public CReqBase {
public:
    CReqDevStorageFactoryGetCollect() : CReqBase("devStorage.factory.getCollect") {}
    // Refuses (-1) an answer whose "result" is not true.
    int32_t DecodeResult(const Json::Value& root) override;
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};
