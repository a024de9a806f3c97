// "magicBox.getSystemInfo": processor, serial number, type, hardware version and the
// application's auto-start number.
#pragma once

#include "DeviceInfoRecords.h"
#include "core/ReqBase.h"

class CReqMagicBoxGetSystemInfo : public CReqBase {
public:
    CReqMagicBoxGetSystemInfo() : CReqBase("magicBox.getSystemInfo"), m_block{} {}
    // Refuses (-1) an answer whose "result" is not true; a null "params" leaves the block zero.
    int32_t DecodeResult(const Json::Value& root) override;
    const SystemInfoBlock& Result() const { return m_block; }

private:
    SystemInfoBlock m_block;
};
