/*
 * Both directions use one encryptor. The wrap parses the body only to check that it is JSON, sets
 * the cipher mask from the device's encryption information, encrypts the body as a one-element
 * JSON array and encodes a multiSec request around it. The unwrap decrypts "params"."content",
 * reparses it and hands element 0, written back to text, to the wrapped request's Parse. Each
 * plain copy is wiped once used.
 */
#include "wire/MultiSecEnvelope.h"

#include <cstring>
#include <string>

#include "JsonRead.h"
#include "core/ReqBodyWriter.h"
#include "system/ReqSystemMultiSec.h"
#include "SdkLog.h"
#include "quenbry/quenbry.h"

namespace {

constexpr uint32_t kLogFailure = 0x90000000;

// Every wrap failure goes through here, so each is logged with the same failure code and gives
// QB_ERROR_ENCRYPT_FAILED.
int32_t EncryptError() {
    SDK_LOG(kLogError, kLogFailure, "Encrypt data error");
    return QB_ERROR_ENCRYPT_FAILED;
}

}  // namespace

int32_t WrapMultiSecBody(const char* body, uint32_t& length, const EncryptInfoRecord& info, uint32_t sessionId,
                         uint32_t requestId, CAESEncryptDecrypt& encryptor, std::unique_ptr<char[]>& wrapped) {
    // Cleared first so that every failure path leaves no text behind; `length` is only written on
    // success.
    wrapped.reset();
    if (!body || length == 0) return EncryptError();
    Json::Value parsed;
    if (!CReqBase::ReadJson(body, length, parsed)) return EncryptError();
    std::string modulus, exponent;
    int32_t mask = 0;
    if (CEncryptInfoParser::Parse(info, modulus, exponent, mask) != 0) return EncryptError();
    encryptor.SetCipherMask(mask);

    // The body ends at its first zero byte, as the text it is.
    std::string plain = "[";
    // strnlen stops at the first zero byte or at `length`: a 10-byte body with a zero at byte 6 is
    // encrypted as "[" plus 6 bytes plus "]".
    plain.append(body, strnlen(body, length));
    plain += "]";
    MultiSecParams params;
    const bool encrypted = encryptor.Encrypt(plain, modulus, exponent, params);
    // Wiped before the check, so the plain body is cleared on failure too.
    WipeSecret(plain);
    if (!encrypted) return EncryptError();

    CReqSystemMultiSec request;
    request.SetParams(CReqEnvelope{sessionId, requestId, 0}, params);
    uint32_t wrappedLength = 0;
    std::unique_ptr<char[]> text = request.Encode(wrappedLength);
    if (!text) return EncryptError();
    wrapped = std::move(text);
    length = wrappedLength;
    return 0;
}

int32_t UnwrapMultiSecAnswer(const char* answer, uint32_t length, CReqBase* request, CAESEncryptDecrypt& encryptor) {
    if (!answer || length == 0 || !request) return -1;
    Json::Value root;
    if (!CReqBase::ReadJson(answer, length, root)) return QB_ERROR_SECURE_ANSWER_NOT_JSON;
    const Json::Value& params = JsonMember(root, "params");
    // The device answers in plain form when it refuses the secure request itself.
    if (params.isNull()) return request->Parse(answer, length);

    std::string decrypted;
    if (!encryptor.Decrypt(JsonReadString(JsonMember(params, "content")), decrypted))
        return QB_ERROR_DECRYPT_FAILED;
    // The zero padding ends the text.
    const size_t textLength = strnlen(decrypted.data(), decrypted.size());
    Json::Value inner;
    const bool isJson = CReqBase::ReadJson(decrypted.data(), textLength, inner);
    WipeSecret(decrypted);
    if (!isJson) return -1;
    // Element 0 is written back to text because the wrapped request's Parse takes text, not a
    // parsed value.
    std::string plainAnswer = WriteReqBody(JsonElement(inner, 0));
    const int32_t result = request->Parse(plainAnswer.data(), static_cast<uint32_t>(plainAnswer.size()));
    WipeSecret(plainAnswer);
    return result;
}
