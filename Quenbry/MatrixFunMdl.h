// The function module for matrix, split screens and video outputs.
#pragma once

#include "FunMdlBase.h"

class CMatrixFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
