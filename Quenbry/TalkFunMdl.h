// The function module for two-way talk, audio and broadcast.
#pragma once

#include "FunMdlBase.h"

class CTalkFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
