/*
 * Copies the caller's file names into owned strings, so the caller's array need not outlive
 * SetParams. It then sends them as the "fileName" array.
 */
#include "FileManager/ReqFileManagerRemoveFiles.h"

#include "JsonString.h"

void CReqFileManagerRemoveFiles::SetParams(const CReqEnvelope& envelope, const char* const* names, int32_t count) {
    SetEnvelope(envelope);
    if (!names || count <= 0) return;
    // Sizing the list to count first keeps each name at its original position, and entries for
    // null names stay empty.
    m_names.assign(static_cast<size_t>(count), std::string());
    for (size_t i = 0; i < m_names.size(); ++i)
        if (names[i]) m_names[i] = names[i];
}

int32_t CReqFileManagerRemoveFiles::EncodeParams(Json::Value& root) {
    Json::Value& list = root["params"]["fileName"];
    // Writing to list[i] grows the JSON array one element at a time.
    for (Json::ArrayIndex i = 0; i < m_names.size(); ++i) SetJsonString(list[i], m_names[i].c_str(), true);
    return 1;
}
