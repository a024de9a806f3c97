/*
 * Turns an error code of the network client library into text for the user. KeyOf maps each known
 * code to an English key, with several codes sharing one key. SdkErrorText passes that key through
 * TranslateText; for an unknown code it appends the code in hex to a translated prefix.
 */
#include "app/SdkErrorText.h"

#include "app/LanguageTable.h"

#include <cwchar>

namespace {

// Null for any code not listed, which sends SdkErrorText to its numeric fallback.
const wchar_t* KeyOf(unsigned code) {
    switch (code) {
        case 0x80000002:
        case 0x8000006C: return L"network error, maybe timeout";
        case 0x80000015: return L"return data error";
        case 0x80000019: return L"not authorized";
        case 0x80000038: return L"set network config failed";
        case 0x80000056: return L"password error,it has exceeded the limit number of times";
        case 0x80000064:
        case 0x80000096:
        case 0x80000097: return L"password error";
        case 0x80000065:
        case 0x80000093: return L"user not exist";
        case 0x80000066:
        case 0x8000006B: return L"login time out";
        case 0x80000067: return L"account logged";
        case 0x80000068: return L"acount locked";
        case 0x80000069: return L"acount is blacklisted";
        case 0x8000006A: return L"insufficient resources,the system is busy";
        case 0x8000006E: return L"exceed the maximum number of connections";
        case 0x8000006F: return L"only supports the third generation protocol";
        case 0x80000094: return L"user permissions beyond group permissions";
        case 0x80000098: return L"account is being used";
        case 100: return L"Allocate memory failed";
        default: return nullptr;
    }
}

}  // namespace

std::wstring SdkErrorText(unsigned code) {
    if (const wchar_t* key = KeyOf(code)) return TranslateText(key);
    // Sixteen wide characters hold " 0x", eight hex digits and the terminator, so code 0x1234
    // gives " 0x00001234". Only the prefix is translated.
    wchar_t number[16];
    std::swprintf(number, sizeof number / sizeof number[0], L" 0x%08X", code);
    return std::wstring(TranslateText(L"unknow error, code:")) + number;
}
