// Where the settings come from: one value per (section, key), with the caller's default when
// the store has none.
#pragma once

#include <string>

class IConfigPersistent {
public:
    // The settings record owns its store and deletes it through this interface.
    virtual ~IConfigPersistent() = default;

    virtual double GetDouble(const wchar_t* section, const wchar_t* key, double defaultValue) = 0;
    virtual int GetLong(const wchar_t* section, const wchar_t* key, int defaultValue) = 0;
    virtual bool GetBool(const wchar_t* section, const wchar_t* key, bool defaultValue) = 0;
    virtual int GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) = 0;
    virtual std::wstring GetString(const wchar_t* section, const wchar_t* key, std::wstring defaultValue) = 0;
    // Replaces the store's contents with the text; 1 when it parsed, 0 for a null or broken text.
    virtual int ParseText(const char* text) = 0;
};
