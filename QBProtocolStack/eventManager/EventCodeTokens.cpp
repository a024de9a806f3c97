#include "eventManager/EventCodeTokens.h"

#include "core/RecordText.h"
#include "StringTokenizer.h"

std::vector<std::string> SplitEventCodes(const EventCodeList& list) {
    // The list arrives byte for byte from a caller's record and need not end in a NUL.
    const std::string text = FixedText(list.codes);
    std::vector<std::string> codes;
    if (text.empty()) return codes;
    CStringTokenizer tokenizer;
    tokenizer.SetDelimiter("&&");
    if (!tokenizer.SetString(text)) return codes;
    const uint32_t count = tokenizer.GetCount();
    codes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) codes.push_back(tokenizer.GetToken(-1));
    return codes;
}
