// The password forms of a login, chosen by the device's authority type (letter case ignored).
#pragma once

#include <string>

// "Default" or empty: the digest of user, realm, random and password in upper-case hex;
// "OldDigest": the eight-character digest of the password; "Basic": Base64 of
// "user:password". False for any other authority type or a missing text.
bool MakeLoginPassword(const char* authorityType, const char* userName, const char* password, const char* realm,
                       const char* random, std::string& out);

// The password form of an account change (a user added, a password changed): the same forms,
// except that "Default" is the single digest of user, realm and password, without the random.
bool MakeAccountPassword(const char* authorityType, const char* userName, const char* password, const char* realm,
                         std::string& out);

// Standard Base64 (with padding, no line breaks) of "user:password".
std::string EncodeBasicCredentials(const char* userName, const char* password);
