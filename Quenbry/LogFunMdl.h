// The function module for the device log.
#pragma once

#include "FunMdlBase.h"

class CLogFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
