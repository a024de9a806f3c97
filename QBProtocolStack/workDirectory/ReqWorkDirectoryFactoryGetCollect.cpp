/*
 * The request body is an empty JSON value finished by the base class; the answer is read up to its
 * first zero byte, and its names are collected once "result" is true.
 */
#include "workDirectory/ReqWorkDirectoryFactoryGetCollect.h"

#include <cstring>

#include "JsonRead.h"
#include "core/ReqNameCollect.h"

std::unique_ptr<char[]> CReqWorkDirectoryFactoryGetCollect::Encode(uint32_t& length) {
    Json::Value root;
    return FinishBody(root, length);
}

int32_t CReqWorkDirectoryFactoryGetCollect::Parse(const char* text, uint32_t length) {
    Json::Value root;
    if (!text || !ReadJson(text, strnlen(text, length), root)) return kReqInvalidAnswer;
    // Cleared before the result check, so a refused "result" leaves no names from an earlier
    // answer.
    m_names.clear();
    if (!JsonReadBool(JsonMember(root, "result"))) return kReqInvalidAnswer;
    ReadNameCollect(root, m_names);
    return 0;
}
