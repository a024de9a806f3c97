// The workDirectory instance pair: an instance is made for one directory by name, and its
// "result" is the instance's object id; "workDirectory.destroy" ends it.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqWorkDirectoryFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqWorkDirectoryFactoryInstance() : CReqFactoryInstanceBase("workDirectory.factory.instance") {}
    // The name is kept by reference until the send has returned; a null name is not sent.
    void SetParams(const CReqEnvelope& envelope, const char* name);
    int32_t EncodeParams(Json::Value& root) override;

private:
    const char* m_name = nullptr;
};

class CReqWorkDirectoryDestroy : public CReqNamedDestroy {
public:
    CReqWorkDirectoryDestroy() : CReqNamedDestroy("workDirectory.destroy") {}
};
