// The shape every "ptz." request shares: the class writes its whole body itself, "object" is
// written always (0 included), and the answer's "result" is read as a flag. The base request is
// built without a method name; each class names its method when it encodes.
#pragma once

#include <json/value.h>

#include <memory>

#include "PtzRecords.h"
#include "core/ReqBase.h"

class CReqPtzBase : public CReqBase {
public:
    explicit CReqPtzBase(const char* method) : CReqBase(""), m_literal(method) {}

    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }

    std::unique_ptr<char[]> Encode(uint32_t& length) override;
    // Reads the answer up to its NUL (never past length bytes); not JSON QB_ERROR_INVALID_ANSWER.
    int32_t Parse(const char* text, uint32_t length) override;
    // "result" true 0, false or missing QB_ERROR_INVALID_ANSWER.
    int32_t DecodeResult(const Json::Value& root) override;

    bool AnswerFlag() const { return m_answer; }
    const char* Method() const { return m_literal; }

protected:
    // The root's "object"; the instance's own requests write it elsewhere or not at all.
    virtual void WriteObject(Json::Value& root) const;
    // The "params" members; false for a request that has no "params" at all.
    virtual bool WriteParams(Json::Value& /*params*/) const { return false; }

    // A vector as an array of its three components, each widened to a double.
    static Json::Value VectorJson(const PtzVector& vector);

    bool m_answer = false;

private:
    const char* m_literal;
};
