// The function module for record download.
#pragma once

#include "FunMdlBase.h"

class CDownloadFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
