// The firmware upgrade on an upgrader instance: "upgrader.factory.instance", ".prepare",
// ".appendData" (one piece of the file as the packet's binary part), ".execute", ".getState",
// ".cancel" and ".destroy". A false or missing "result" gives -1 for every one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ReqBase.h"
#include "core/ReqFactoryInstance.h"

enum E_UPGRADE_STATE : int32_t {
    UPGRADE_STATE_PREPARING = 0,
    UPGRADE_STATE_DOWNLOADING = 1,
    UPGRADE_STATE_UPGRADING = 2,
    UPGRADE_STATE_INVALID = 3,
    UPGRADE_STATE_FAILED = 4,
    UPGRADE_STATE_SUCCEEDED = 5,
    UPGRADE_STATE_CANCELLED = 6,
    UPGRADE_STATE_NOT_ENOUGH_MEMORY = 7,
};

// The state block of "upgrader.getState" (pointer-free, 284 bytes).
struct UpgradeStateInfo {
    uint32_t dwSize;  // 284 once an answer filled it
    int32_t state;    // E_UPGRADE_STATE
    int32_t progress;
    char file[260];
    uint8_t reserved[12];
};
static_assert(sizeof(UpgradeStateInfo) == 284);

class CReqUpgraderFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqUpgraderFactoryInstance() : CReqFactoryInstanceBase("upgrader.factory.instance") {}
};

// The upgrader methods that send nothing and read "result" only.
class CReqUpgraderPlain : public CReqBase {
public:
    using CReqBase::CReqBase;
    int32_t DecodeResult(const Json::Value& root) override { return OwnDecoderRule(root); }
};

class CReqUpgraderPrepare : public CReqUpgraderPlain {
public:
    CReqUpgraderPrepare() : CReqUpgraderPlain("upgrader.prepare") {}
};

class CReqUpgraderExecute : public CReqUpgraderPlain {
public:
    CReqUpgraderExecute() : CReqUpgraderPlain("upgrader.execute") {}
};

class CReqUpgraderCancel : public CReqUpgraderPlain {
public:
    CReqUpgraderCancel() : CReqUpgraderPlain("upgrader.cancel") {}
};

class CReqUpgraderDestroy : public CReqUpgraderPlain {
public:
    CReqUpgraderDestroy() : CReqUpgraderPlain("upgrader.destroy") {}
};

class CReqUpgraderAppendData : public CReqUpgraderPlain {
public:
    CReqUpgraderAppendData() : CReqUpgraderPlain("upgrader.appendData") {}
    // length: bytes of this piece; totalLength: bytes of the whole file.
    void SetParams(const CReqEnvelope& envelope, int32_t length, int32_t totalLength);
    int32_t EncodeParams(Json::Value& root) override;

private:
    int32_t m_length = 0;
    int32_t m_totalLength = 0;
};

class CReqUpgraderGetState : public CReqBase {
public:
    CReqUpgraderGetState() : CReqBase("upgrader.getState") {}
    // Without a "params" object the block stays zero, its dwSize included.
    int32_t DecodeResult(const Json::Value& root) override;
    const UpgradeStateInfo& GetResult() const { return m_info; }

private:
    UpgradeStateInfo m_info{};
};
