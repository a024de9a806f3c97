/*
 * Reads the device's encryption record: Parse splits the public-key text into its modulus and
 * exponent texts and fills the cipher mask through CipherMask.
 */
#include "EncryptInfoParser.h"

#include <strings.h>

#include <cstring>

#include "AESEncryptDecrypt.h"
#include "StringTokenizer.h"

namespace {

// The number after the item's colon; false when the item is not "<label>:<number>".
bool ItemValue(const std::string& item, std::string& value) {
    CStringTokenizer parts(item, ":");
    if (parts.GetCount() != 2) return false;
    value = parts.GetToken(1);
    return true;
}

}  // namespace

int32_t CEncryptInfoParser::Parse(const EncryptInfoRecord& record, std::string& modulus, std::string& exponent,
                                  int32_t& cipherMask) {
    // strnlen keeps the read inside the array even when the text fills it with no terminating
    // zero.
    const std::string pub(record.pub, strnlen(record.pub, sizeof record.pub));
    CStringTokenizer items(pub, ",");
    if (items.GetCount() != 2) return -1;
    std::string first, second;
    // Both items are read into locals first, so on -1 the outputs are left as they were.
    if (!ItemValue(items.GetToken(0), first) || !ItemValue(items.GetToken(1), second)) return -1;
    modulus = first;
    exponent = second;
    cipherMask = CipherMask(record);
    return 0;
}

int32_t CEncryptInfoParser::CipherMask(const EncryptInfoRecord& record) {
    int32_t mask = 0;
    for (const auto& slot : record.cipher) {
        const std::string name(slot, strnlen(slot, sizeof slot));
        // Names other than these three are ignored.
        if (strcasecmp(name.c_str(), "ROAE") == 0)
            mask |= kMultiSecCipherRoae;
        else if (strcasecmp(name.c_str(), "RPAC") == 0)
            mask |= kMultiSecCipherRpac;
        else if (strcasecmp(name.c_str(), "AES") == 0)
            mask |= kMultiSecCipherAes;
    }
    return mask;
}
