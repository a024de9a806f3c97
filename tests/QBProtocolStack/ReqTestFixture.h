// Shared by the request tests: a fixed envelope (session 100, request 7, object 5) and helpers
// that encode a request and parse an answer the way the send-and-wait does.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "core/ReqBase.h"

class ReqTest : public ::testing::Test {
protected:
    static constexpr CReqEnvelope kEnvelope{100, 7, 5};

    // The body text, or "<none>" when Encode gave nothing; checks that the length matches.
    static std::string EncodeBody(CReqBase& request) {
        uint32_t length = 12345;
        const auto text = request.Encode(length);
        if (!text) {
            EXPECT_EQ(length, 0u);
            return "<none>";
        }
        EXPECT_EQ(text[length], '\0');
        return std::string(text.get(), length);
    }

    // The body that the fixed envelope gives a request with these params ("" for none).
    static std::string EnvelopeBody(const std::string& method, const std::string& paramsText) {
        std::string body = "{ \"id\" : 7, \"method\" : \"" + method + "\", \"object\" : 5, ";
        if (!paramsText.empty()) body += "\"params\" : " + paramsText + ", ";
        return body + "\"session\" : 100 }\n";
    }

    static int32_t ParseAnswer(CReqBase& request, const std::string& answer) {
        return request.Parse(answer.c_str(), static_cast<uint32_t>(answer.size()));
    }
};
