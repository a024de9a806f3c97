// The variant for methods the device sends ("client.notify..."): nothing is ever encoded, and a
// packet is decoded only when its "method" names the class's method.
#pragma once

#include <memory>

#include "core/ReqBase.h"

class CReqNotification : public CReqBase {
public:
    using CReqBase::CReqBase;

    std::unique_ptr<char[]> Encode(uint32_t& length) override;
    int32_t DecodeResult(const Json::Value& root) override;
    int32_t DecodeResultEx(const Json::Value& root, const char* data, uint32_t length) override;

protected:
    // Called only for a notification of this class's method; data is null without binary part.
    virtual int32_t DecodeNotification(const Json::Value& root, const char* data, uint32_t length) = 0;

private:
    bool IsOwnMethod(const Json::Value& root) const;
};
