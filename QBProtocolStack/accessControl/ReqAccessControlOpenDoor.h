// "accessControl.openDoor": opens a door. Sent in the secure envelope where the device offers it.
#pragma once

#include "DoorRecords.h"
#include "core/ReqBase.h"

class CReqAccessControlOpenDoor : public CReqBase {
public:
    CReqAccessControlOpenDoor();
    // A copy of the record, its dwSize included.
    void SetParams(const CReqEnvelope& envelope, const OpenDoorParam& param);
    // "DoorIndex", "UserID" and "Type"; an open type outside the table goes as the empty word.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    OpenDoorParam m_param{};
};
