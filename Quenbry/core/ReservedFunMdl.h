// The function module for a reserved slot that no export reaches.
#pragma once

#include "core/FunMdlBase.h"

class CReservedFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
