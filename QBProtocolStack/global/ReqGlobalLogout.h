// "global.logout": sent once before a device is closed; its answer is not read.
#pragma once

#include <memory>

#include "core/ReqBase.h"

class CReqGlobalLogout : public CReqBase {
public:
    CReqGlobalLogout();

    std::unique_ptr<char[]> EncodePacket(uint32_t& length);
    std::unique_ptr<char[]> Encode(uint32_t& length) override { return EncodePacket(length); }
    int32_t Parse(const char*, uint32_t) override { return 0; }
};
