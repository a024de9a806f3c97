/*
 * Holds the request life cycle shared by every request. SetEnvelope stores the session, request
 * and object ids. Encode asks the subclass for its params, adds the envelope fields and returns a
 * NUL-terminated copy of the body. Parse and ParseEx read the answer as JSON and hand it to
 * DecodeResult or DecodeResultEx. The two free rules turn a "result" that does not read as true
 * into kReqInvalidAnswer or kReqOwnDecoderFailure.
 */
#include "core/ReqBase.h"

#include <json/reader.h>

#include <new>

#include "JsonRead.h"
#include "core/ReqBodyWriter.h"


CReqBase::CReqBase(const char* method) : m_method(method ? method : "") {}

CReqBase::~CReqBase() = default;

void CReqBase::SetEnvelope(const CReqEnvelope& envelope) {
    m_sessionId = envelope.sessionId;
    m_requestId = envelope.requestId;
    m_objectId = envelope.objectId;
}

std::unique_ptr<char[]> CReqBase::Encode(uint32_t& length) {
    length = 0;
    Json::Value root;
    // A zero from EncodeParams gives a null body and length 0.
    if (!EncodeParams(root)) return nullptr;
    // A derived class that made the root something other than an object cannot be enveloped.
    if (!root.isNull() && !root.isObject()) return nullptr;
    root["method"] = m_method;
    root["session"] = Json::Value(Json::UInt(m_sessionId));
    root["id"] = Json::Value(Json::UInt(m_requestId));
    // Object id 0 means no object, so "object" is left out.
    if (m_objectId != 0) root["object"] = Json::Value(Json::UInt(m_objectId));

    const std::string body = WriteReqBody(root);
    // length counts the body without the trailing NUL that CopyBody adds.
    length = static_cast<uint32_t>(body.size());
    // This can return null when allocation fails, while length already holds the body's size.
    return CopyBody(body);
}

int32_t CReqBase::ParseEx(const char* text, uint32_t jsonLength, uint32_t binaryLength) {
    Json::Value root;
    if (!ReadJson(text, jsonLength, root)) return kReqInvalidAnswer;
    // The binary part starts right after the jsonLength bytes of text and is passed on unread.
    return DecodeResultEx(root, text + jsonLength, binaryLength);
}

int32_t CReqBase::Parse(const char* text, uint32_t length) {
    Json::Value root;
    if (!ReadJson(text, length, root)) return kReqInvalidAnswer;
    return DecodeResult(root);
}

int32_t CReqBase::EncodeParams(Json::Value&) { return 1; }

int32_t CReqBase::DecodeResultEx(const Json::Value& root, const char*, uint32_t) { return BaseAnswerRule(root); }

int32_t CReqBase::DecodeResult(const Json::Value& root) { return BaseAnswerRule(root); }

bool CReqBase::ReadJson(const char* text, size_t length, Json::Value& root) {
    // A null or empty text fails before any parsing and leaves root null.
    if (!text || length == 0) {
        root = Json::Value();
        return false;
    }
    return JsonParseAnswer(text, length, root) == JsonParseResult::Parsed;
}

std::unique_ptr<char[]> CReqBase::CopyBody(const std::string& body) {
    // The nothrow new returns null instead of throwing when allocation fails.
    std::unique_ptr<char[]> copy(new (std::nothrow) char[body.size() + 1]);
    if (!copy) return nullptr;
    body.copy(copy.get(), body.size());
    copy[body.size()] = '\0';
    return copy;
}

int32_t BaseAnswerRule(const Json::Value& root) {
    return JsonReadBool(JsonMember(root, "result")) ? 0 : kReqInvalidAnswer;
}

int32_t OwnDecoderRule(const Json::Value& root) {
    return JsonReadBool(JsonMember(root, "result")) ? 0 : kReqOwnDecoderFailure;
}

std::string EnumIndexToString(int32_t index, const char* const* begin, const char* const* end, bool skipZero) {
    // The index must lie inside [begin, end): with a table of 5 words, index 5 or -1 gives the
    // empty text.
    if (index < 0 || !begin || end <= begin || index >= end - begin) return {};
    // With skipZero set, index 0 also gives the empty text.
    if (index == 0 && skipZero) return {};
    const char* word = begin[index];
    // A null entry in the table gives the empty text too.
    return word ? word : "";
}
