// The device-communication service of one channel of an alarm host: "devComm.factory.instance"
// (for the channel), "devComm.getCaps" (the bus and mode of what hangs on it), "devComm.destroy".
#pragma once

#include "AlarmRecords.h"
#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqDevCommFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqDevCommFactoryInstance() : CReqFactoryInstanceBase("devComm.factory.instance") {}
    void SetParams(const CReqEnvelope& envelope, int32_t channel);
    // The device reads "channel" as unsigned: no channel (-1) goes out as 4294967295.
    int32_t EncodeParams(Json::Value& root) override;

private:
    int32_t m_channel = -1;
};

class CReqDevCommDestroy : public CReqNamedDestroy {
public:
    CReqDevCommDestroy() : CReqNamedDestroy("devComm.destroy") {}
};

class CReqDevCommGetCaps : public CReqBase {
public:
    CReqDevCommGetCaps() : CReqBase("devComm.getCaps") {}
    // Each member only when the answer has it; the texts are cut to their arrays.
    int32_t DecodeResult(const Json::Value& root) override;
    const DevCommCaps& GetResult() const { return m_caps; }

private:
    DevCommCaps m_caps{};
};
