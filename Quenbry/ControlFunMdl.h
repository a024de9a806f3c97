// The function module for device control and firmware upgrade.
#pragma once

#include "FunMdlBase.h"

class CControlFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
