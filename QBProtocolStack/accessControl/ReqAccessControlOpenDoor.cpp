/*
 * Builds the "accessControl.openDoor" request. SetParams copies the envelope and the door record,
 * and EncodeParams later writes that copy into "params".
 */
#include "accessControl/ReqAccessControlOpenDoor.h"

#include "JsonString.h"
#include "core/RecordText.h"

namespace {

// A word's position is its open-type number: type 1 sends "Remote", type 4 sends "Button", and
// type 0 sends the empty word.
const char* const kDoorOpenTypeWords[] = {"", "Remote", "Password", "Card", "Button"};

}  // namespace

CReqAccessControlOpenDoor::CReqAccessControlOpenDoor() : CReqBase("accessControl.openDoor") {}

void CReqAccessControlOpenDoor::SetParams(const CReqEnvelope& envelope, const OpenDoorParam& param) {
    SetEnvelope(envelope);
    m_param = param;
}

int32_t CReqAccessControlOpenDoor::EncodeParams(Json::Value& root) {
    Json::Value& params = root["params"];
    params["DoorIndex"] = Json::Value(Json::Int(m_param.channel));
    SetJsonString(params["UserID"], FixedText(m_param.userId).c_str(), true);
    params["Type"] = EnumIndexToString(m_param.openType, kDoorOpenTypeWords, true);
    return 1;
}
