// The settings store on config.xml: a root element, one child element per section and one
// child element per key, whose "value" attribute holds the setting.
#pragma once

#include "app/ConfigPersistent.h"

#include <tinyxml2.h>

#include <string>

class CConfigXMLPersistImp : public IConfigPersistent {
public:
    // Reads the file when it exists and parses; otherwise every getter answers its default.
    // The first argument is unused. The file name is relative to the current directory,
    // which start-up makes the application's folder.
    explicit CConfigXMLPersistImp(const std::string& unused, std::string fileName = "config.xml");

    double GetDouble(const wchar_t* section, const wchar_t* key, double defaultValue) override;
    int GetLong(const wchar_t* section, const wchar_t* key, int defaultValue) override;
    bool GetBool(const wchar_t* section, const wchar_t* key, bool defaultValue) override;
    int GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) override;
    std::wstring GetString(const wchar_t* section, const wchar_t* key, std::wstring defaultValue) override;
    int ParseText(const char* text) override;

    const std::string& GetFileName() const { return m_fileName; }

private:
    // The key's "value" attribute; null when the section, the key or the attribute is missing.
    const char* FindValue(const wchar_t* section, const wchar_t* key) const;

    tinyxml2::XMLDocument m_document;
    std::string m_fileName;
};

// The spellings of a boolean setting: true, yes, 1 and false, no, 0 in any letter case.
// False when the text is none of them.
bool ParseConfigBool(const char* text, bool& value);
