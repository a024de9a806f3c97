// The file-manager service's instance pair: every file operation runs on an instance of its own.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqFileManagerFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqFileManagerFactoryInstance() : CReqFactoryInstanceBase("FileManager.factory.instance") {}
};

class CReqFileManagerDestroy : public CReqNamedDestroy {
public:
    CReqFileManagerDestroy() : CReqNamedDestroy("FileManager.destroy") {}
};
