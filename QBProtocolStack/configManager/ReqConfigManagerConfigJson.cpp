/*
 * Carries a configuration table as raw JSON text. A set parses the stored text into "table", and a
 * get's answer text is patched in the caller's buffer so that it names the channel that was asked
 * for.
 */
#include "configManager/ReqConfigManagerConfigJson.h"

#include <algorithm>
#include <cstring>

#include "core/ReqBodyWriter.h"

void CReqConfigManagerConfigJson::SetParams(const CReqEnvelope& envelope, int32_t channel, const char* jsonText) {
    // The text is copied before the envelope is stored, so the caller's buffer may go as soon as
    // SetParams returns.
    m_jsonText = jsonText ? jsonText : "";
    CReqConfigManagerConfig::SetParams(envelope, channel);
}

bool CReqConfigManagerConfigJson::EncodeTable(Json::Value& table) {
    Json::Value parsed;
    // A stored empty text fails ReadJson, so the set is not sent.
    if (!ReadJson(m_jsonText.data(), m_jsonText.size(), parsed)) return false;
    table = std::move(parsed);
    return true;
}

int32_t CReqConfigManagerConfigJson::SetReplyChannel(char* buffer, int32_t size) const {
    if (!buffer || size <= 0) return 0;
    // The text may fill the whole buffer with no NUL, and strnlen stops at size.
    const size_t length = strnlen(buffer, static_cast<size_t>(size));
    Json::Value answer;
    if (!ReadJson(buffer, length, answer)) return 0;
    // JSON that is no answer object has no place for a channel: it stays as it came.
    if (!answer.isObject()) return static_cast<int32_t>(length);
    Json::Value& params = answer["params"];
    // A "params" that is present but not an object is left alone; a null one is made an object by
    // the next line.
    if (!params.isNull() && !params.isObject()) return static_cast<int32_t>(length);
    Json::Value& channel = params["channel"];
    if (!channel.isNull()) return static_cast<int32_t>(length);

    channel = Json::Value(Json::Int(m_channel));
    const std::string text = WriteReqBody(answer);
    // This leaves room for the NUL: with size 100 and a 150-character text, 99 characters are kept
    // and buffer[99] becomes the NUL.
    const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int32_t>(n);
}
