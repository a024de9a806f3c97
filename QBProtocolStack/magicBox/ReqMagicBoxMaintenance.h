// The restart and power-off of a device on a magicBox instance of the control module's own:
// "magicBox.factory.instance", "magicBox.reboot", "magicBox.shutdown", "magicBox.destroy".
// None sends params; every answer is read as "result" only.
#pragma once

#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

class CReqMagicBoxFactoryInstance2 : public CReqFactoryInstanceBase {
public:
    CReqMagicBoxFactoryInstance2() : CReqFactoryInstanceBase("magicBox.factory.instance") {}
};

// Reads "result" as a boolean: true 0, false or missing -1.
class CReqMagicBoxDestroy2 : public CReqBase {
public:
    CReqMagicBoxDestroy2() : CReqBase("magicBox.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

class CReqMagicBoxReboot : public CReqBase {
public:
    CReqMagicBoxReboot() : CReqBase("magicBox.reboot") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

class CReqMagicBoxShutdown : public CReqBase {
public:
    CReqMagicBoxShutdown() : CReqBase("magicBox.shutdown") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
