/*
 * Builds the start body only when a non-empty file name is set; otherwise it returns 0 and nothing
 * is sent. Packet type 1 becomes "Block" and every other value "Frame". The resume settings go
 * under "options"."ResumeBroken".
 */
#include "mediaFileReader/ReqMediaFileReaderStart.h"

int32_t CReqMediaFileReaderStart::EncodeParams(Json::Value& root) {
    if (m_options.fileName == nullptr || m_options.fileName[0] == '\0') return 0;
    Json::Value& params = root["params"];
    params["fileName"] = m_options.fileName;
    params["PacketType"] = m_options.packetType == 1 ? "Block" : "Frame";
    params["BlockSize"] = Json::Value(Json::UInt(m_options.blockSize));
    params["Bitrate"] = Json::Value(Json::UInt(m_options.bitrate));
    Json::Value& resume = params["options"]["ResumeBroken"];
    resume["Enable"] = m_options.resumeEnable != 0;
    resume["Type"] = Json::Value(Json::Int(m_options.resumeType));
    resume["Position"] = Json::Value(Json::UInt(m_options.resumePosition));
    return 1;
}
