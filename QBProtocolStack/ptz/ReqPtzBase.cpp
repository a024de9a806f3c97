/*
 * Builds a PTZ request as one JSON object: method, session, id, the "object" member the class
 * chooses, and "params" only when the class writes some. The answer's "result" flag is its
 * outcome. Parse hands the parsed root to the virtual DecodeResult, so a class that overrides the
 * decoding still gets the same text handling.
 */
#include "ptz/ReqPtzBase.h"

#include <cstring>
#include <initializer_list>

#include "JsonRead.h"
#include "core/ReqBodyWriter.h"

std::unique_ptr<char[]> CReqPtzBase::Encode(uint32_t& length) {
    // Stays 0 whenever CopyBody gives no buffer, so a null result always pairs with length 0.
    length = 0;
    Json::Value root(Json::objectValue);
    root["method"] = m_literal;
    root["session"] = Json::Value(Json::UInt(m_sessionId));
    root["id"] = Json::Value(Json::UInt(m_requestId));
    WriteObject(root);
    Json::Value params(Json::objectValue);
    if (WriteParams(params)) root["params"] = params;
    const std::string body = WriteReqBody(root);
    std::unique_ptr<char[]> text = CopyBody(body);
    if (text) length = static_cast<uint32_t>(body.size());
    return text;
}

int32_t CReqPtzBase::Parse(const char* text, uint32_t length) {
    Json::Value root;
    if (!text || !ReadJson(text, strnlen(text, length), root)) return kReqInvalidAnswer;
    return DecodeResult(root);
}

int32_t CReqPtzBase::DecodeResult(const Json::Value& root) {
    // m_answer is set even when the answer is refused, so AnswerFlag reports false after a
    // failure.
    m_answer = JsonReadBool(JsonMember(root, "result"));
    return m_answer ? 0 : kReqInvalidAnswer;
}

void CReqPtzBase::WriteObject(Json::Value& root) const { root["object"] = Json::Value(Json::UInt(m_objectId)); }

Json::Value CReqPtzBase::VectorJson(const PtzVector& vector) {
    Json::Value array(Json::arrayValue);
    for (float component : {vector.fX, vector.fY, vector.fZ}) array.append(Json::Value(static_cast<double>(component)));
    return array;
}
