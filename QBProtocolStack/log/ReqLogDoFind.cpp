/*
 * Sends the token and page size of an open log search and decodes the answer's "params"."items"
 * into LogItem records kept in m_items. Each record is zeroed and stamped with its sizes before
 * its members are read, so a missing or mistyped member leaves its field empty.
 */
#include "log/ReqLogDoFind.h"

#include <json/writer.h>

#include "JsonRead.h"
#include "JsonString.h"
#include "TextConvert.h"
#include "VersionedCopy.h"
#include "vocab/ProtocolConverters.h"

void CReqLogDoFind::SetParams(const CReqEnvelope& envelope, uint32_t token, int32_t count) {
    SetEnvelope(envelope);
    m_token = token;
    m_count = count;
}

int32_t CReqLogDoFind::EncodeParams(Json::Value& root) {
    root["params"]["token"] = Json::UInt(m_token);
    root["params"]["count"] = Json::Int(m_count);
    return 1;
}

int32_t CReqLogDoFind::DecodeResult(const Json::Value& root) {
    // Cleared first, so a refused answer or one without an items array leaves Items() empty rather
    // than holding the previous page.
    m_items.clear();
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& items = JsonMember(JsonMember(root, "params"), "items");
    if (!items.isArray()) return 0;
    for (const Json::Value& element : items) {
        if (element.isNull()) continue;
        LogItem item{};
        item.dwSize = sizeof item;
        item.stuTime.dwSize = sizeof item.stuTime;
        item.stuDetail.dwSize = sizeof item.stuDetail;
        const Json::Value& time = JsonMember(element, "Time");
        // The SDK time record is filled through the DateTimeRecord layout; a Time that is not text
        // leaves it zeroed.
        if (time.isString()) StringToTime(time.asCString(), reinterpret_cast<DateTimeRecord*>(&item.stuTime));
        GetJsonString(JsonMember(element, "User"), item.szUser, sizeof item.szUser, true);
        GetJsonString(JsonMember(element, "Type"), item.szType, sizeof item.szType, true);
        // The detail goes to the host as the device wrote it, whatever its JSON type.
        const std::string detail = Utf8ToAnsiString(JsonMember(element, "Detail").toStyledString());
        CopyTextField(item.stuDetail.szText, detail);
        m_items.push_back(item);
    }
    return 0;
}
