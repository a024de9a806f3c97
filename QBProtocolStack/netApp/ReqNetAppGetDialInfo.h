// "netApp.getDialInfo": the addresses of one interface, asked by its name and written into
// that interface's record.
#pragma once

#include "DeviceInfoRecords.h"
#include "core/ReqBase.h"

class CReqNetAppGetDialInfo : public CReqBase {
public:
    CReqNetAppGetDialInfo() : CReqBase("netApp.getDialInfo") {}
    // The record is kept by reference: its name is sent, its address fields are written. A
    // null record is not sent.
    void SetParams(const CReqEnvelope& envelope, NetInterfaceInfo* item);
    int32_t EncodeParams(Json::Value& root) override;
    // Refuses (-1) an answer whose "result" is not true; "params" that is no object writes
    // nothing. At most two DNS servers are kept.
    int32_t DecodeResult(const Json::Value& root) override;

private:
    NetInterfaceInfo* m_item = nullptr;
};
