/*
 * Maps a menu key number to its word by its position in a table, so 4 gives "Enter", and writes
 * that word as "key".
 */
#include "ptz/ReqPtzMenuControl.h"

#include <iterator>

const char* CReqPtzMenuControl::KeyWord(int32_t key) {
    static const char* const kWords[] = {"Up", "Down", "Left", "Right", "Enter", "Esc", "Menu", "Exit"};
    return key >= 0 && key < static_cast<int32_t>(std::size(kWords)) ? kWords[key] : "";
}

bool CReqPtzMenuControl::WriteParams(Json::Value& params) const {
    params["key"] = KeyWord(m_key);
    return true;
}
