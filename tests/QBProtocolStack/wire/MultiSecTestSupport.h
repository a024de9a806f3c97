// Shared by the secure-envelope tests: the body of a door-opening request, and the device's
// side of an encrypted answer (the key taken from the salt with the test key's private half).
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "AESEncryptDecrypt.h"
#include "Base64Codec.h"
#include "core/ReqBase.h"
#include "core/ReqBodyWriter.h"
#include "core/ReqGeneric.h"
#include "support/MultiSecTestKey.h"

namespace multisectest {

inline Json::Value OpenDoorParams(int door) {
    Json::Value params;
    params["DoorIndex"] = door;
    params["Type"] = "Remote";
    params["UserID"] = "1001";
    return params;
}

inline std::string OpenDoorBody(uint32_t session, uint32_t requestId, int door = 1) {
    CReqGeneric request("accessControl.openDoor");
    request.SetEnvelope(CReqEnvelope{session, requestId, 0});
    request.SetParams(OpenDoorParams(door));
    uint32_t length = 0;
    auto text = request.Encode(length);
    return std::string(text.get(), length);
}

inline Json::Value ReadText(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(CReqBase::ReadJson(text.data(), text.size(), value)) << text;
    return value;
}

// The content a device sends back under the key and mode of the secure request `wrapped`.
inline std::string SealFor(const std::string& wrapped, const std::string& plain) {
    const Json::Value params = ReadText(wrapped)["params"];
    const std::string label = params["cipher"].asString();
    const std::string key =
        testsupport::MultiSecTestKey::Shared().OpenSalt(params["salt"].asString(), label == "ROAE-128");
    EXPECT_EQ(key.size(), 16u);
    std::string cipher, content;
    EXPECT_TRUE(CAESEncryptDecrypt::AesEncrypt(key, label == "RPAC-128" ? 1 : 0, plain, cipher));
    EXPECT_TRUE(CBase64Codec::Encode(cipher, content));
    return content;
}

inline std::string AnswerWithContent(const std::string& content) {
    Json::Value answer;
    answer["id"] = 40;
    answer["result"] = true;
    answer["session"] = 1234;
    answer["params"]["content"] = content;
    return WriteReqBody(answer);
}

}  // namespace multisectest
