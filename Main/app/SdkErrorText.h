// The user's text for an error code of the network client library, translated.
#pragma once

#include <string>

// A fixed text per known code; any other code gives "unknow error, code:" followed by
// " 0x" and the code as eight upper-case hexadecimal digits.
std::wstring SdkErrorText(unsigned code);
