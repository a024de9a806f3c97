/*
 * Builds setting descriptors and loads them. Each Make function sets one target pointer, and
 * GetKind tests the targets in the order bool, int, double, string. Load reads the store with the
 * item's default and writes the result through that target. Integer values pass through
 * ClampConfigInt on the way in.
 */
#include "app/ConfigItem.h"

#include <algorithm>

CConfigItem CConfigItem::MakeBool(const wchar_t* section, std::wstring key, bool* target, bool defaultValue) {
    CConfigItem item;
    item.section = section;
    item.key = std::move(key);
    item.boolTarget = target;
    item.boolDefault = defaultValue;
    // A bool item carries scale 1 and range 0..1, though Load never clamps bools.
    item.scale = 1;
    item.minimum = 0;
    item.maximum = 1;
    return item;
}

CConfigItem CConfigItem::MakeInt(const wchar_t* section, std::wstring key, int* target, int defaultValue,
                                 int32_t scale, int32_t minimum, int32_t maximum) {
    CConfigItem item;
    item.section = section;
    item.key = std::move(key);
    item.intTarget = target;
    item.intDefault = defaultValue;
    item.scale = scale;
    item.minimum = minimum;
    item.maximum = maximum;
    return item;
}

// Double and string items keep scale 0, which would disable any clamp.
CConfigItem CConfigItem::MakeDouble(const wchar_t* section, std::wstring key, double* target, double defaultValue) {
    CConfigItem item;
    item.section = section;
    item.key = std::move(key);
    item.doubleTarget = target;
    item.doubleDefault = defaultValue;
    return item;
}

CConfigItem CConfigItem::MakeString(const wchar_t* section, std::wstring key, std::wstring* target,
                                    std::wstring defaultValue) {
    CConfigItem item;
    item.section = section;
    item.key = std::move(key);
    item.stringTarget = target;
    item.stringDefault = std::move(defaultValue);
    return item;
}

CConfigItem::Kind CConfigItem::GetKind() const {
    // An item with no target at all reports String, and Load then skips it.
    if (boolTarget) return Kind::Bool;
    if (intTarget) return Kind::Int;
    if (doubleTarget) return Kind::Double;
    return Kind::String;
}

int ClampConfigInt(int value, int32_t scale, int32_t minimum, int32_t maximum) {
    // A scale of 0, or an empty or inverted range such as minimum 5 and maximum 5, leaves the
    // value unchanged.
    if (scale == 0 || minimum >= maximum) return value;
    // Compared as signed numbers in 64 bits: a negative value lies below a non-negative
    // bound, and the scaled bounds cannot overflow.
    const int64_t low = int64_t{minimum} * scale;
    const int64_t high = int64_t{maximum} * scale;
    // narrow holds a scaled bound that does not fit in 32 bits at the int limit; for example,
    // maximum 3 with scale 1,000,000,000 gives INT32_MAX.
    auto narrow = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // Worked: scale 10 with range 1..5 gives bounds 10 and 50, so value 7 becomes 10, value 60
    // becomes 50 and value 30 stays.
    if (std::min<int64_t>(value, high) <= low) return narrow(low);
    if (value >= high) return narrow(high);
    return value;
}

void CConfigItem::Load(IConfigPersistent& store) {
    switch (GetKind()) {
    case Kind::Bool:
        *boolTarget = store.GetBool(section, key.c_str(), boolDefault);
        break;
    case Kind::Int:
        *intTarget = ClampConfigInt(store.GetInt(section, key.c_str(), intDefault), scale, minimum, maximum);
        break;
    case Kind::Double:
        *doubleTarget = store.GetDouble(section, key.c_str(), doubleDefault);
        break;
    case Kind::String:
        // A string item without a target is skipped rather than dereferenced.
        if (!stringTarget) break;
        *stringTarget = store.GetString(section, key.c_str(), stringDefault);
        // An empty stored string counts as missing when the item has a non-empty default, so an
        // empty value attribute cannot blank such a setting.
        if (stringTarget->empty() && !stringDefault.empty()) *stringTarget = stringDefault;
        break;
    }
}
