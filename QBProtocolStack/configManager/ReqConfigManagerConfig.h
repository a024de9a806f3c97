// "configManager.getConfig" / "configManager.setConfig" of one named configuration table: the
// name, an optional channel and the set options go out; a get hands the answer's "table" to
// the subclass, a set reads the apply result. What a table holds is the subclass's business.
#pragma once

#include <cstdint>
#include <string>

#include "core/ReqBase.h"

class CReqConfigManagerConfig : public CReqBase {
public:
    static constexpr uint32_t kOptionDelaySave = 0x1;
    static constexpr uint32_t kOptionWithoutLog = 0x2;

    // The get flag picks the method.
    CReqConfigManagerConfig(const char* configName, bool get);

    // A channel below 0 sends none.
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    void SetOptions(uint32_t options) { m_options = options; }

    int32_t EncodeParams(Json::Value& root) override;
    // -1 when "result" is not true; otherwise 0, whatever the table or the options held.
    int32_t DecodeResult(const Json::Value& root) override;

    // Fills "table" for a set; false gives the request up.
    virtual bool EncodeTable(Json::Value& table) = 0;
    // Reads "table" of a get's answer; its result is not used.
    virtual bool DecodeTable(const Json::Value& table) = 0;

    bool IsGet() const { return m_get; }
    const std::string& ConfigName() const { return m_configName; }
    int32_t Channel() const { return m_channel; }
    // The E_CONFIG_APPLY_RESULT flags of a set's answer.
    uint32_t ApplyResult() const { return m_applyResult; }

protected:
    bool m_get;
    std::string m_configName;
    int32_t m_channel = -1;
    uint32_t m_options = 0;
    uint32_t m_applyResult = 0;
};
