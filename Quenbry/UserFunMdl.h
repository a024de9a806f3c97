// The function module for users and groups.
#pragma once

#include "FunMdlBase.h"

class CUserFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
