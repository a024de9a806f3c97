// "mediaFileReader.factory.create": a reader instance on the device; the answer's "result" is its
// object id (0 fails with -1). No parameters.
#pragma once

#include "core/ReqFactoryInstance.h"

class CReqMediaFileReaderFactoryCreate : public CReqFactoryInstanceBase {
public:
    CReqMediaFileReaderFactoryCreate() : CReqFactoryInstanceBase("mediaFileReader.factory.create") {}
    void SetParams(const CReqEnvelope& envelope) { SetEnvelope(envelope); }
};
