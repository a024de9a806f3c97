// The magicBox instance pair: "magicBox.factory.instance" answers the instance's object id as
// "result"; "magicBox.destroy" ends the instance in the envelope.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqInstanceDestroy.h"

class CReqMagicBoxFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqMagicBoxFactoryInstance() : CReqFactoryInstanceBase("magicBox.factory.instance") {}
};

class CReqMagicBoxDestroy : public CReqInstanceDestroyBase {
public:
    CReqMagicBoxDestroy() : CReqInstanceDestroyBase("magicBox.destroy") {}
};
