// The function module for recorded-file search.
#pragma once

#include "FunMdlBase.h"

class CRecordFindFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
