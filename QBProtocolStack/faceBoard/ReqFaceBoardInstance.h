// The "faceBoard" service instance of a matrix or decoder, and its release.
#pragma once

#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

class CReqFaceBoardFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqFaceBoardFactoryInstance() : CReqFactoryInstanceBase("faceBoard.factory.instance") {}
};

class CReqFaceBoardDestroy : public CReqBase {
public:
    CReqFaceBoardDestroy() : CReqBase("faceBoard.destroy") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};
