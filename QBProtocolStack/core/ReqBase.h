// The base of every RPC request: the envelope ("method", "params", "session", "id", "object"),
// and the contract with the send-and-wait: Encode gives the body text, Parse takes the answer
// and gives an SDK result code.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/ReqEnvelope.h"
#include "quenbry/errors.h"

// The answer is not JSON, or its "result" is not true.
constexpr int32_t kReqInvalidAnswer = QB_ERROR_INVALID_ANSWER;

class CReqBase {
public:
    // A null method name gives the empty name.
    explicit CReqBase(const char* method);
    virtual ~CReqBase();
    CReqBase(const CReqBase&) = delete;
    CReqBase& operator=(const CReqBase&) = delete;

    void SetEnvelope(const CReqEnvelope& envelope);

    // The body text, NUL-terminated, and its length without the NUL; none (length 0) when
    // EncodeParams refuses.
    virtual std::unique_ptr<char[]> Encode(uint32_t& length);
    // An answer whose JSON text of jsonLength bytes is followed by binaryLength bytes of data.
    virtual int32_t ParseEx(const char* text, uint32_t jsonLength, uint32_t binaryLength);
    // An answer of JSON only.
    virtual int32_t Parse(const char* text, uint32_t length);
    // Writes the root's "params"; non-zero to go on, 0 to give the request up.
    virtual int32_t EncodeParams(Json::Value& root);
    virtual int32_t DecodeResultEx(const Json::Value& root, const char* data, uint32_t length);
    virtual int32_t DecodeResult(const Json::Value& root);

    uint32_t SessionId() const { return m_sessionId; }
    uint32_t RequestId() const { return m_requestId; }
    uint32_t ObjectId() const { return m_objectId; }
    const std::string& MethodName() const { return m_method; }

    // Reads one JSON value from the first `length` bytes; bytes after the first complete value
    // are not examined. False for anything the reader refuses; never throws.
    static bool ReadJson(const char* text, size_t length, Json::Value& root);
    // A new NUL-terminated copy of the text, or none when no memory can be had.
    static std::unique_ptr<char[]> CopyBody(const std::string& body);

protected:
    uint32_t m_sessionId = 0;
    uint32_t m_requestId = 0;
    uint32_t m_objectId = 0;
    std::string m_method;
};

// The base answer rule: 0 when "result" reads as true, QB_ERROR_INVALID_ANSWER otherwise.
int32_t BaseAnswerRule(const Json::Value& root);
// The own-decoder rule's first step: 0 when "result" reads as true, -1 otherwise.
int32_t OwnDecoderRule(const Json::Value& root);
constexpr int32_t kReqOwnDecoderFailure = -1;

// The word at `index` of a table whose entry 0 is the word for "none"; empty when the index is
// negative, past the table, or 0 while skipZero is set.
std::string EnumIndexToString(int32_t index, const char* const* begin, const char* const* end, bool skipZero);
template <size_t N>
std::string EnumIndexToString(int32_t index, const char* const (&table)[N], bool skipZero) {
    return EnumIndexToString(index, table, table + N, skipZero);
}
