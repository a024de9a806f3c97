// One declared setting: where it lives in the store, which member it fills, its default and,
// for integers, its range. Exactly one target is set; it decides the item's kind.
#pragma once

#include "app/ConfigPersistent.h"

#include <cstdint>
#include <string>

class CConfigItem {
public:
    enum class Kind { Bool, Int, Double, String };

    static CConfigItem MakeBool(const wchar_t* section, std::wstring key, bool* target, bool defaultValue);
    static CConfigItem MakeInt(const wchar_t* section, std::wstring key, int* target, int defaultValue,
                               int32_t scale, int32_t minimum, int32_t maximum);
    static CConfigItem MakeDouble(const wchar_t* section, std::wstring key, double* target, double defaultValue);
    static CConfigItem MakeString(const wchar_t* section, std::wstring key, std::wstring* target,
                                  std::wstring defaultValue);

    // Reads the item's value from the store into its target.
    void Load(IConfigPersistent& store);

    Kind GetKind() const;
    const wchar_t* section = nullptr;  // a literal, not owned
    std::wstring key;
    bool* boolTarget = nullptr;
    int* intTarget = nullptr;
    double* doubleTarget = nullptr;
    std::wstring* stringTarget = nullptr;
    bool boolDefault = false;
    int intDefault = 0;
    double doubleDefault = 0;
    std::wstring stringDefault;
    int32_t scale = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    // Secrets are read from an existing file but never written back.
    bool persisted = true;
};

// The clamp of an integer item: only with a non-zero scale and minimum < maximum, into
// [minimum × scale, maximum × scale].
int ClampConfigInt(int value, int32_t scale, int32_t minimum, int32_t maximum);
