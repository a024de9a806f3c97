// The function module for pan, tilt and zoom control.
#pragma once

#include "FunMdlBase.h"

class CPTZFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
