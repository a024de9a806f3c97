// The function module for access-record search, anti-passback clearing and card insertion.
#pragma once

#include "FunMdlBase.h"

class CAccessFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
