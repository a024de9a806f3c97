// An RSA key pair for the secure-request tests, made once per test process: the public half
// goes where a device's key text would, the private half opens the salts our code makes.
#pragma once

#include <cryptopp/hex.h>
#include <cryptopp/osrng.h>
#include <cryptopp/rsa.h>

#include <cstring>
#include <string>
#include <vector>

#include "EncryptInfoParser.h"

namespace testsupport {

class MultiSecTestKey {
public:
    static const MultiSecTestKey& Shared() {
        static const MultiSecTestKey key;
        return key;
    }

    std::string ModulusHex() const { return Hex(priv_.GetModulus()); }
    std::string ExponentHex() const { return Hex(priv_.GetPublicExponent()); }
    std::string PubText() const { return "N:" + ModulusHex() + ",E:" + ExponentHex(); }

    // The key bytes that a salt carries (one block), or "" when it does not decrypt.
    std::string OpenSalt(const std::string& saltHex, bool oaep) const {
        std::string cipher;
        CryptoPP::StringSource(saltHex, true, new CryptoPP::HexDecoder(new CryptoPP::StringSink(cipher)));
        CryptoPP::AutoSeededRandomPool rng;
        std::string plain;
        try {
            if (oaep) {
                CryptoPP::RSAES_OAEP_SHA_Decryptor d(priv_);
                CryptoPP::StringSource(cipher, true,
                                       new CryptoPP::PK_DecryptorFilter(rng, d, new CryptoPP::StringSink(plain)));
            } else {
                CryptoPP::RSAES_PKCS1v15_Decryptor d(priv_);
                CryptoPP::StringSource(cipher, true,
                                       new CryptoPP::PK_DecryptorFilter(rng, d, new CryptoPP::StringSink(plain)));
            }
        } catch (const CryptoPP::Exception&) {
            return "";
        }
        return plain;
    }

    // The encryption information a device with this key and these cipher names gives.
    EncryptInfoRecord Info(const std::vector<std::string>& ciphers, const std::string& pub = "") const {
        EncryptInfoRecord record{};
        std::strncpy(record.asymmetric, "RSA", sizeof record.asymmetric - 1);
        std::strncpy(record.pub, (pub.empty() ? PubText() : pub).c_str(), sizeof record.pub - 1);
        for (size_t i = 0; i < ciphers.size() && i < 10; ++i)
            std::strncpy(record.cipher[i], ciphers[i].c_str(), sizeof record.cipher[i] - 1);
        return record;
    }

private:
    MultiSecTestKey() {
        CryptoPP::AutoSeededRandomPool rng;
        priv_.GenerateRandomWithKeySize(rng, 1024);
    }

    static std::string Hex(const CryptoPP::Integer& n) {
        std::string bytes(n.MinEncodedSize(), '\0');
        n.Encode(reinterpret_cast<CryptoPP::byte*>(bytes.data()), bytes.size());
        std::string hex;
        CryptoPP::StringSource(bytes, true, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true));
        return hex;
    }

    CryptoPP::RSA::PrivateKey priv_;
};

}  // namespace testsupport
