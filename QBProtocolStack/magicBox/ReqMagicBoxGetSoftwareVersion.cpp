#include "magicBox/ReqMagicBoxGetSoftwareVersion.h"

#include <cstdio>

#include "JsonRead.h"
#include "JsonString.h"

// Reads the software version block from "params"."version": the version text, the build date's
// year, month and day, and the web version text. The constructor stamps the block's sizes once,
// and each decode writes only the members present, so missing ones keep their earlier values.
CReqMagicBoxGetSoftwareVersion::CReqMagicBoxGetSoftwareVersion()
    : CReqBase("magicBox.getSoftwareVersion"), m_block{} {
    m_block.dwSize = sizeof(SoftwareVersionBlock);
    // The nested build date record carries its own size as well.
    m_block.buildDate.dwSize = sizeof(SdkTimeRecord);
}

int32_t CReqMagicBoxGetSoftwareVersion::DecodeResult(const Json::Value& root) {
    if (OwnDecoderRule(root) != 0) return kReqOwnDecoderFailure;
    const Json::Value& version = JsonMember(JsonMember(root, "params"), "version");
    const Json::Value& text = JsonMember(version, "Version");
    if (!text.isNull()) GetJsonString(text, m_block.version, sizeof m_block.version, true);
    const Json::Value& buildDate = JsonMember(version, "BuildDate");
    if (!buildDate.isNull()) {
        char date[32];
        GetJsonString(buildDate, date, sizeof date, true);
        // sscanf fills year, then month, then day and stops at the first part that does not match;
        // the unmatched fields keep their earlier values.
        std::sscanf(date, "%04d-%02d-%02d", &m_block.buildDate.year, &m_block.buildDate.month, &m_block.buildDate.day);
    }
    const Json::Value& web = JsonMember(version, "WebVersion");
    if (!web.isNull()) GetJsonString(web, m_block.webVersion, sizeof m_block.webVersion, true);
    return 0;
}
