// The password that arming, bypass and event confirmation send instead of the user's own: a
// digest made with the authority type, user name and realm of the session's login, without the
// login's random value.
#pragma once

#include <string>

#include "global/LoginDigestContext.h"

// "Default" or empty: MD5 (upper-case hex) of the upper-case hex MD5 of "user:realm:password";
// "OldDigest": MD5 (upper-case hex) of the password's eight-character code; "Basic": Base64 of
// "user:password". False for any other authority type, which must stop the request. The type
// is compared without regard to letter case unless exactCase is set.
bool ArmingPasswordDigest(const char* password, const char* userName, const LoginDigestContext& context,
                          bool exactCase, std::string& out);
