// "magicBox.getDeviceType": the device's type text, as the device writes it.
#pragma once

#include <memory>
#include <string>

#include "core/ReqBase.h"

class CReqMagicBoxGetDeviceType : public CReqBase {
public:
    CReqMagicBoxGetDeviceType() : CReqBase("magicBox.getDeviceType") {}
    // Refuses (-1) an answer whose "result" is not true.
    int32_t DecodeResult(const Json::Value& root) override;
    // For the asynchronous login, which sends the packet itself and parses the answer later.
    std::unique_ptr<char[]> EncodePacket(uint32_t& length);

    std::string GetResult() const { return m_deviceType; }

private:
    std::string m_deviceType;
};
