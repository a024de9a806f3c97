/*
 * Writes the block's time into "params"."time" as the text TimeToString makes.
 */
#include "global/ReqGlobalSetCurrentTime.h"

#include "vocab/ProtocolConverters.h"

int32_t CReqGlobalSetCurrentTime::EncodeParams(Json::Value& root) {
    root["params"]["time"] = TimeToString(&m_block.time);
    return 1;
}
