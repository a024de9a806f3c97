// "magicBox.getDeviceClass": the device's class word, read as the SDK's class number.
#pragma once

#include <memory>

#include "core/ReqBase.h"

class CReqMagicBoxGetDeviceClass : public CReqBase {
public:
    CReqMagicBoxGetDeviceClass() : CReqBase("magicBox.getDeviceClass") {}
    // Refuses (-1) an answer whose "result" is not true; an unknown word gives class 0.
    int32_t DecodeResult(const Json::Value& root) override;
    // For the asynchronous login, which sends the packet itself and parses the answer later.
    std::unique_ptr<char[]> EncodePacket(uint32_t& length);

    uint32_t DeviceClass() const { return m_deviceClass; }

private:
    uint32_t m_deviceClass = 0;
};
