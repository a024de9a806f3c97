// The function module for remote file transfer, listing and removal.
#pragma once

#include "FunMdlBase.h"

class CFileManagerFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
