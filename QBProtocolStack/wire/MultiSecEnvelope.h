// The secure envelope of a request: the wrap turns a request body into a "system.multiSec"
// request whose content is that body encrypted; the unwrap turns the device's answer back into
// the plain answer and lets the wrapped request parse it. Both work on texts only: the caller
// asks the device for its encryption information ("Security.getEncryptInfo") before the wrap,
// sends the wrapped text, and passes the answer and the same encryptor to the unwrap.
#pragma once

#include <cstdint>
#include <memory>

#include "AESEncryptDecrypt.h"
#include "EncryptInfoParser.h"
#include "core/ReqBase.h"

// 0 and the secure request's text (zero-terminated; `length` its byte count), or
// QB_ERROR_ENCRYPT_FAILED with no text and `length` unchanged: no body, a body that
// is no JSON, a malformed key text, no known cipher or a failed encryption.
// `sessionId` is the device session's id, `requestId` a fresh CManager::NextRequestId (not the
// wrapped request's id). The encryptor makes a key for this send and keeps it for the unwrap.
int32_t WrapMultiSecBody(const char* body, uint32_t& length, const EncryptInfoRecord& info, uint32_t sessionId,
                         uint32_t requestId, CAESEncryptDecrypt& encryptor, std::unique_ptr<char[]>& wrapped);

// The wrapped request's own parse result for the device's answer: a plain answer ("params"
// absent or null) is parsed as it is, an encrypted one after decryption (element 0 of the
// decrypted array). -1 for no answer or no request or a decrypted text that is no JSON;
// QB_ERROR_SECURE_ANSWER_NOT_JSON for an answer that is no JSON;
// QB_ERROR_DECRYPT_FAILED for content that cannot be decrypted.
int32_t UnwrapMultiSecAnswer(const char* answer, uint32_t length, CReqBase* request, CAESEncryptDecrypt& encryptor);
