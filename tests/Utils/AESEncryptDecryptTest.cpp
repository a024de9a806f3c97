// The encryptor of secure requests: mode choice, key texts, padding, the RSA-wrapped key and
// the failures of decryption. Salts are opened with the private half of a test key pair and the
// content decrypted with Crypto++ directly, so that a wrong key, vector or mode shows.
#include <gtest/gtest.h>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "AESEncryptDecrypt.h"
#include "Base64Codec.h"
#include "EncryptInfoParser.h"
#include "support/MultiSecTestKey.h"

namespace {

using testsupport::MultiSecTestKey;

// EXPECT rather than ASSERT lets the helper still return whatever bytes were decoded, while a bad
// decode still marks the test failed.
std::string DecodedContent(const std::string& base64) {
    std::string bytes;
    EXPECT_TRUE(CBase64Codec::Decode(base64, bytes));
    return bytes;
}

// AES-128 decryption by Crypto++ alone, without the code under test.
std::string ReferenceDecrypt(const std::string& key, bool cbc, const std::string& cipher) {
    std::string plain;
    // The generic lambda takes either the CBC or the ECB decryptor. NO_PADDING leaves the zero
    // padding in the output, which is what the tests compare against.
    auto run = [&](auto& mode) {
        CryptoPP::StringSource(cipher, true,
                               new CryptoPP::StreamTransformationFilter(
                                   mode, new CryptoPP::StringSink(plain),
                                   CryptoPP::StreamTransformationFilter::NO_PADDING));
    };
    const auto* k = reinterpret_cast<const CryptoPP::byte*>(key.data());
    if (cbc) {
        // The CBC vector is a fixed 16-character text, which must match the one the encryptor uses
        // or the first block decrypts wrongly.
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption mode(k, 16, reinterpret_cast<const CryptoPP::byte*>("7302518496203751"));
        run(mode);
    } else {
        CryptoPP::ECB_Mode<CryptoPP::AES>::Decryption mode(k, 16);
        run(mode);
    }
    return plain;
}

TEST(MultiSecCiphers, OfferedNamesChooseModeAndLabel) {
    struct Case {
        std::vector<std::string> names;
        bool known;
        int32_t cbc, oaep;
        std::string label;
    };
    // Names are matched without regard to case. RPAC selects CBC; ROAE selects OAEP and wins over
    // RPAC; AES alone gives ECB without OAEP. Unknown names or an empty list give no mode.
    const Case cases[] = {
        {{"AES", "RPAC"}, true, 1, 0, "RPAC-128"},
        {{"AES", "RPAC", "ROAE"}, true, 0, 1, "ROAE-128"},
        {{"aes"}, true, 0, 0, "AES-128"},
        {{"Rpac", "roae"}, true, 0, 1, "ROAE-128"},
        // A name offered twice is still that name, not the next cipher's bit.
        {{"AES", "AES"}, true, 0, 0, "AES-128"},
        {{"DES", "", "AES-128"}, false, 0, 0, ""},
        {{}, false, 0, 0, ""},
    };
    const auto& key = MultiSecTestKey::Shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.empty() ? "none" : c.label);
        // The mask is built from the names in the encryption info, and the mode is then chosen
        // from that mask.
        const int32_t mask = CEncryptInfoParser::CipherMask(key.Info(c.names));
        MultiSecMode mode{};
        ASSERT_EQ(MultiSecModeFromMask(mask, mode), c.known);
        if (!c.known) continue;
        EXPECT_EQ(mode.cbc, c.cbc);
        EXPECT_EQ(mode.oaep, c.oaep);
        EXPECT_STREQ(mode.label, c.label.c_str());
    }
}

TEST(EncryptInfoParser, ReadsTwoLabelledItemsAndRefusesEveryOtherForm) {
    const auto& key = MultiSecTestKey::Shared();
    std::string modulus = "untouched", exponent = "untouched";
    int32_t mask = -7;
    // Spaces around the labels and values are trimmed, and the case of the hex digits is kept as
    // sent.
    ASSERT_EQ(CEncryptInfoParser::Parse(key.Info({"RPAC"}, " N: 00C1f3 , E :010001 "), modulus, exponent, mask), 0);
    EXPECT_EQ(modulus, "00C1f3");
    EXPECT_EQ(exponent, "010001");
    EXPECT_EQ(mask, kMultiSecCipherRpac);

    // Refused forms: an extra item, missing labels, a single item, a colon inside a value, a
    // trailing comma and the wrong separator. On any refusal, none of the outputs may change.
    for (const char* pub : {"N:AB,E:3,X:5", "AB,03", "N:AB", "N:A:B,E:3", "N:AB,", "N:AB;E:3"}) {
        SCOPED_TRACE(pub);
        modulus = exponent = "untouched";
        mask = -7;
        EXPECT_EQ(CEncryptInfoParser::Parse(key.Info({"AES"}, pub), modulus, exponent, mask), -1);
        EXPECT_EQ(modulus, "untouched");
        EXPECT_EQ(mask, -7);
    }
}

TEST(AESEncryptDecrypt, KeyTextIsTheSeedsDecimalTextInSixteenBytes) {
    EXPECT_EQ(CAESEncryptDecrypt::GetKeyText(123), std::string("123") + std::string(13, '\0'));
    EXPECT_EQ(CAESEncryptDecrypt::GetKeyText(-5), std::string("-5") + std::string(14, '\0'));
    // Decimal text longer than 16 characters is cut to its first 16: the 19-digit seed keeps
    // "1234567890123456".
    EXPECT_EQ(CAESEncryptDecrypt::GetKeyText(1234567890123456789), "1234567890123456");
}

TEST(AESEncryptDecrypt, ZeroPaddingFillsOnlyAPartialBlock) {
    const auto& key = MultiSecTestKey::Shared();
    // The cipher length is the plain length rounded up to a multiple of 16: 33 gives 48 and 1
    // gives 16. A plain text already a whole number of blocks gains no extra block.
    for (auto [plainLength, cipherLength] : {std::pair<size_t, size_t>{32, 32}, {33, 48}, {1, 16}, {16, 16}}) {
        SCOPED_TRACE(plainLength);
        CAESEncryptDecrypt encryptor(kMultiSecCipherAes);
        MultiSecParams out;
        ASSERT_TRUE(encryptor.Encrypt(std::string(plainLength, 'x'), key.ModulusHex(), key.ExponentHex(), out));
        EXPECT_EQ(DecodedContent(out.content).size(), cipherLength);
    }
}

TEST(AESEncryptDecrypt, EachModeCarriesItsKeyInTheSaltAndDecryptsItsOwnContent) {
    const auto& key = MultiSecTestKey::Shared();
    const std::string plain = "[{ \"id\" : 9, \"method\" : \"accessControl.openDoor\" }\n]";
    for (int32_t mask : {kMultiSecCipherAes, kMultiSecCipherRpac, kMultiSecCipherRoae}) {
        SCOPED_TRACE(mask);
        MultiSecMode mode{};
        ASSERT_TRUE(MultiSecModeFromMask(mask, mode));
        CAESEncryptDecrypt encryptor(mask);
        MultiSecParams out;
        ASSERT_TRUE(encryptor.Encrypt(plain, key.ModulusHex(), key.ExponentHex(), out));
        EXPECT_EQ(out.cipher, mode.label);
        // A 1024-bit modulus: one 128-byte block, upper-case hexadecimal.
        ASSERT_EQ(out.salt.size(), 256u);
        EXPECT_TRUE(std::all_of(out.salt.begin(), out.salt.end(),
                                [](char c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); }));
        // The wrong padding scheme does not open the salt.
        EXPECT_EQ(key.OpenSalt(out.salt, mode.oaep == 0), "");
        const std::string aesKey = key.OpenSalt(out.salt, mode.oaep != 0);
        ASSERT_EQ(aesKey.size(), 16u);
        // The key is the 16-byte decimal text of a seed, so all of its bytes are digits.
        EXPECT_TRUE(std::all_of(aesKey.begin(), aesKey.end(), [](char c) { return std::isdigit(c); }));

        std::string padded = plain;
        padded.resize((plain.size() + 15) / 16 * 16, '\0');
        // Decrypting with Crypto++ alone must give the zero-padded plain text, so the key, vector
        // and mode are all checked from outside the code under test.
        EXPECT_EQ(ReferenceDecrypt(aesKey, mode.cbc != 0, DecodedContent(out.content)), padded);
        std::string decrypted;
        // Decrypt keeps the zero padding as well; it does not strip it.
        ASSERT_TRUE(encryptor.Decrypt(out.content, decrypted));
        EXPECT_EQ(decrypted, padded);
    }
}

TEST(AESEncryptDecrypt, EverySendHasItsOwnKey) {
    const auto& key = MultiSecTestKey::Shared();
    std::set<std::string> keys;
    CAESEncryptDecrypt reused(kMultiSecCipherAes);
    // Four rounds, each with a fresh encryptor and a reused one, give 8 salts. All 8 keys must
    // differ, including the four made by the one reused encryptor.
    for (int i = 0; i < 4; ++i) {
        CAESEncryptDecrypt fresh(kMultiSecCipherAes);
        MultiSecParams a, b;
        ASSERT_TRUE(fresh.Encrypt("{}", key.ModulusHex(), key.ExponentHex(), a));
        ASSERT_TRUE(reused.Encrypt("{}", key.ModulusHex(), key.ExponentHex(), b));
        // The AES mode does not use OAEP, so the salts are opened with the other scheme.
        keys.insert(key.OpenSalt(a.salt, false));
        keys.insert(key.OpenSalt(b.salt, false));
    }
    EXPECT_EQ(keys.size(), 8u);
}

TEST(AESEncryptDecrypt, RefusesKeysThatAreNoUsablePublicKey) {
    const auto& key = MultiSecTestKey::Shared();
    const std::string n = key.ModulusHex(), e = key.ExponentHex();
    struct Case {
        const char* name;
        std::string modulus, exponent;
        int32_t mask;
    };
    // An even modulus, an exponent not below the modulus and a modulus too small for the key are
    // refused along with malformed text. A mask of 0, or one with only unknown bits, is refused as
    // well.
    const Case cases[] = {
        {"empty modulus", "", e, kMultiSecCipherAes},
        {"empty exponent", n, "", kMultiSecCipherAes},
        {"not hexadecimal", n.substr(0, 10) + "XYZ" + n.substr(13), e, kMultiSecCipherAes},
        {"even modulus", n.substr(0, n.size() - 1) + "4", e, kMultiSecCipherAes},
        {"too small for the key", "C5", "3", kMultiSecCipherAes},
        {"exponent not below the modulus", n, n + "01", kMultiSecCipherAes},
        {"no known cipher", n, e, 0},
        {"only unknown bits", n, e, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAESEncryptDecrypt encryptor(c.mask);
        MultiSecParams out;
        out.salt = "stale";
        EXPECT_FALSE(encryptor.Encrypt("{}", c.modulus, c.exponent, out));
        // A refusal clears every output, including the stale salt set above.
        EXPECT_TRUE(out.salt.empty() && out.cipher.empty() && out.content.empty());
    }
}

TEST(AESEncryptDecrypt, ContentThatCannotBeDecryptedIsRefused) {
    const auto& key = MultiSecTestKey::Shared();
    std::string plain;
    CAESEncryptDecrypt notYet(kMultiSecCipherAes);
    // Before any Encrypt, there is no key to decrypt with.
    EXPECT_FALSE(notYet.Decrypt("AAAAAAAAAAAAAAAAAAAAAA==", plain)) << "no key before an encryption";

    CAESEncryptDecrypt encryptor(kMultiSecCipherRpac);
    MultiSecParams out;
    ASSERT_TRUE(encryptor.Encrypt("{}", key.ModulusHex(), key.ExponentHex(), out));
    std::string seventeen;
    ASSERT_TRUE(CBase64Codec::Encode(std::string(17, 'q'), seventeen));
    // Refused content: empty text, text with no valid Base64 characters, and 17 bytes, which is
    // not a whole number of 16-byte blocks. Each refusal must leave the output empty.
    for (const std::string& content : {std::string(), std::string("!!!!"), seventeen}) {
        SCOPED_TRACE(content);
        plain = "stale";
        EXPECT_FALSE(encryptor.Decrypt(content, plain));
        EXPECT_TRUE(plain.empty());
    }
    // Characters outside the alphabet are skipped, as line breaks and escapes may bring them.
    std::string spaced = out.content;
    spaced.insert(4, "\n");
    EXPECT_TRUE(encryptor.Decrypt(spaced, plain));
}

}  // namespace
