// The function module for configuration, state, system information and device time.
#pragma once

#include "FunMdlBase.h"

class CConfigFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
