/*
 * Decodes the face board's temperature and fan answers with one helper. The helper walks
 * params.<member> as an object and hands each name and value to a lambda that builds one record.
 * The lambda converts the name from UTF-8 into the record's fixed name field.
 */
#include "faceBoard/ReqFaceBoardSensors.h"

#include "JsonRead.h"
#include "TextConvert.h"

namespace {

// Calls `read(name, value)` for every member of params.<member> when that is an object.
template <class Read>
int32_t DecodeMembers(const Json::Value& root, const char* member, Read&& read) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& object = JsonMember(JsonMember(root, "params"), member);
    // Anything other than an object, including a missing member, is a success with no records.
    if (!object.isObject()) return 0;
    for (const std::string& name : object.getMemberNames()) read(name, object[name]);
    return 0;
}

}  // namespace

int32_t CReqFaceBoardGetTemperature::DecodeResult(const Json::Value& root) {
    // The list is cleared before the result check, so a failed answer leaves no stale sensors
    // behind; the fan decoder does the same.
    m_items.clear();
    return DecodeMembers(root, "temperature", [this](const std::string& name, const Json::Value& value) {
        TemperatureItem item{};
        item.dwSize = sizeof(TemperatureItem);
        ConvertUtf8ToAnsi(name.c_str(), item.szName, sizeof item.szName);
        // The reading is narrowed from double to float.
        item.fValue = static_cast<float>(JsonReadDouble(value));
        m_items.push_back(item);
    });
}

int32_t CReqFaceBoardGetFanSpeed::DecodeResult(const Json::Value& root) {
    m_items.clear();
    return DecodeMembers(root, "speed", [this](const std::string& name, const Json::Value& value) {
        FanSpeedItem item{};
        item.dwSize = sizeof(FanSpeedItem);
        ConvertUtf8ToAnsi(name.c_str(), item.szName, sizeof item.szName);
        item.nSpeed = JsonReadInt32(value);
        m_items.push_back(item);
    });
}
