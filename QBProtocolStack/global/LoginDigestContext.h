// The challenge of a device's digest login, as its first answer gives it. The encryption word is
// the authority type that selects a password form.
#pragma once

#include <cstddef>

struct LoginDigestContext {
    char realm[128];
    char random[128];
    char encryption[32];
};

static_assert(sizeof(LoginDigestContext) == 288);
static_assert(offsetof(LoginDigestContext, encryption) == 256);
