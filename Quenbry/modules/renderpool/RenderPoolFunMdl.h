// The function module for the pool of renders shared by live view and playback.
#pragma once

#include "core/FunMdlBase.h"

class CRenderPoolFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
