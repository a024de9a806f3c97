// The function module for playback of recorded files.
#pragma once

#include "FunMdlBase.h"

class CPlayBackFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;
};
