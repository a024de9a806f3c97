// The backup service's instance and its run: an instance is made and started together, and
// stopped and ended together. None of these requests has parameters of its own.
#pragma once

#include "core/ReqFactoryInstance.h"
#include "core/ReqNamedDestroy.h"

class CReqRecordBackupRestoreFactoryInstance : public CReqFactoryInstanceBase {
public:
    CReqRecordBackupRestoreFactoryInstance() : CReqFactoryInstanceBase("recordBackupRestore.factory.instance") {}
};

class CReqRecordBackupRestoreDestroy : public CReqNamedDestroy {
public:
    CReqRecordBackupRestoreDestroy() : CReqNamedDestroy("recordBackupRestore.destroy") {}
};

class CReqRecordBackupRestoreStart : public CReqNamedDestroy {
public:
    CReqRecordBackupRestoreStart() : CReqNamedDestroy("recordBackupRestore.start") {}
};

class CReqRecordBackupRestoreStop : public CReqNamedDestroy {
public:
    CReqRecordBackupRestoreStop() : CReqNamedDestroy("recordBackupRestore.stop") {}
};
