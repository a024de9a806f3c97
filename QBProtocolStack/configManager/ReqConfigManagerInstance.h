// The configManager instance pair every configManager request of a module runs on, and the
// one request that needs no parameters at all.
#pragma once

#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

// "configManager.factory.instance": the answer's "result" is the instance's object id.
class CReqConfigManagerFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqConfigManagerFactoryInstance() : CReqFactoryInstanceBase("configManager.factory.instance") {}
};

// "configManager.destroy" of the instance in the envelope.
class CReqConfigManagerDestroy : public CReqBase {
public:
    CReqConfigManagerDestroy() : CReqBase("configManager.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

// "configManager.deleteFile": drops the device's configuration file; no "params".
class CReqConfigManagerDeleteFile : public CReqBase {
public:
    CReqConfigManagerDeleteFile() : CReqBase("configManager.deleteFile") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
