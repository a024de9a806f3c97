// The function module for record backup and restore.
#pragma once

#include "FunMdlBase.h"

class CBackupFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
