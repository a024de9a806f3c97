// A configuration read or written by name, its table carried as JSON text the library does not
// interpret. The get's answer goes to the host as text (see SetReplyChannel); the set parses
// the host's text and sends it as the table.
#pragma once

#include <string>

#include "configManager/ReqConfigManagerConfig.h"

class CReqConfigManagerConfigJson : public CReqConfigManagerConfig {
public:
    CReqConfigManagerConfigJson(const char* configName, bool get) : CReqConfigManagerConfig(configName, get) {}

    // The text is copied; null is the empty text.
    void SetParams(const CReqEnvelope& envelope, int32_t channel, const char* jsonText);

    // False (nothing is sent) when the stored text is not JSON.
    bool EncodeTable(Json::Value& table) override;
    bool DecodeTable(const Json::Value&) override { return true; }

    // Run on a get's answer text copied into the host's buffer: an answer that names its
    // channel stays as the device sent it and its length is returned; one that does not gets
    // "params"."channel" = the asked channel and is written again on one line, cut to size - 1
    // characters, and the length written is returned. 0, buffer untouched, for text that is
    // not JSON.
    int32_t SetReplyChannel(char* buffer, int32_t size) const;

private:
    std::string m_jsonText;
};
