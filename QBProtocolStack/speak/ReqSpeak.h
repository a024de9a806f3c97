// The device's loudspeaker, on a speak instance: "speak.factory.instance", ".getCaps" (the audio
// formats it accepts), ".startPlay" / ".stopPlay" (one of its stored files), ".updateFiles"
// (its list of files) and ".destroy".
#pragma once

#include "ControlRecords.h"
#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

class CReqSpeakFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqSpeakFactoryInstance() : CReqFactoryInstanceBase("speak.factory.instance") {}
    // "params" : null.
    int32_t EncodeParams(Json::Value& root) override {
        root["params"] = Json::Value::null;
        return 1;
    }
};

// Under the base answer rule.
class CReqSpeakDestroy : public CReqBase {
public:
    CReqSpeakDestroy() : CReqBase("speak.destroy") {}
};

class CReqSpeakGetCaps : public CReqBase {
public:
    CReqSpeakGetCaps() : CReqBase("speak.getCaps") {}
    // Without "caps" the block stays all zero, dwSize included.
    int32_t DecodeResult(const Json::Value& root) override;
    const SpeakCaps& GetResult() const { return m_caps; }

private:
    SpeakCaps m_caps{};
};

class CReqSpeakStartPlay : public CReqBase {
public:
    CReqSpeakStartPlay() : CReqBase("speak.startPlay") {}
    // At most 259 characters of the path are kept.
    void SetParams(const CReqEnvelope& envelope, const char* path);
    int32_t EncodeParams(Json::Value& root) override;
    // The device's "Status" text is kept also when it refuses.
    int32_t DecodeResult(const Json::Value& root) override;
    const char* Status() const { return m_status; }

private:
    char m_path[260] = {};
    char m_status[64] = {};
};

class CReqSpeakStopPlay : public CReqBase {
public:
    CReqSpeakStopPlay() : CReqBase("speak.stopPlay") {}
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

class CReqSpeakUpdateFiles : public CReqBase {
public:
    CReqSpeakUpdateFiles() : CReqBase("speak.updateFiles") {}
    void SetParams(const CReqEnvelope& envelope, const SpeakFileList& list);
    // "info": the first min(count, 32) items; nothing for a count of 0.
    int32_t EncodeParams(Json::Value& root) override;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }

private:
    SpeakFileList m_list{};
};
