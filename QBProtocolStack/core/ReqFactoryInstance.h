// The three steps of a device service that must be instantiated: "<service>.factory.instance"
// creates an instance and answers its id as "result"; every request on the instance carries the
// id as "object"; "<service>.destroy" with the id in its envelope and no parameters ends it.
#pragma once

#include "core/ReqBase.h"

// The instance request's decoder: "result" read as an unsigned number becomes the request's
// object id, where the caller reads it; 0 when it is not zero, -1 when it is.
class CReqFactoryInstanceBase : public CReqBase {
public:
    using CReqBase::CReqBase;
    int32_t DecodeResult(const Json::Value& root) override;
};
