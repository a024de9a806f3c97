// The function module for live view.
#pragma once

#include "FunMdlBase.h"

class CRealPlayFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
