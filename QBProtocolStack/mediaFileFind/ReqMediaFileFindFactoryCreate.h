// "mediaFileFind.factory.create": a finder instance on the device; the answer's "result" is its
// object id (0 fails with -1). No parameters.
#pragma once

#include "core/ReqFactoryInstance.h"

class CReqMediaFileFindFactoryCreate : public CReqFactoryInstanceBase {
public:
    CReqMediaFileFindFactoryCreate() : CReqFactoryInstanceBase("mediaFileFind.factory.create") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
};
