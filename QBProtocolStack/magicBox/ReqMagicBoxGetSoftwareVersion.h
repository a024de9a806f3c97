// "magicBox.getSoftwareVersion": the firmware version, its build date and the web version.
#pragma once

#include "DeviceInfoRecords.h"
#include "core/ReqBase.h"

class CReqMagicBoxGetSoftwareVersion : public CReqBase {
public:
    CReqMagicBoxGetSoftwareVersion();
    // Refuses (-1) an answer whose "result" is not true. A build date that is no
    // "yyyy-mm-dd" text leaves the date fields it does not reach 0.
    int32_t DecodeResult(const Json::Value& root) override;
    const SoftwareVersionBlock& Result() const { return m_block; }

private:
    SoftwareVersionBlock m_block;
};
