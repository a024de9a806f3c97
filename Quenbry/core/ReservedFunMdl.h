// The function module for a reserved slot that no export reaches.
#pragma once

#include "FunMdlBase.h"

class CReservedFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
