/*
 * Appends to the caller's vector without clearing it, so names accumulate across calls; a missing
 * or non-array list adds nothing.
 */
#include "core/ReqNameCollect.h"

#include "JsonRead.h"
#include "TextConvert.h"

void ReadNameCollect(const Json::Value& root, std::vector<std::string>& names) {
    const Json::Value& list = JsonMember(JsonMember(root, "params"), "list");
    if (!list.isArray()) return;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
        names.push_back(Utf8ToAnsiString(JsonReadString(JsonElement(list, i))));
}
