#include "app/ConfigXMLPersistImp.h"

#include <SFStreamConvert.h>

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

using SF_SOFT_BASE::CSFStreamConvert;

namespace {

// Names in the file are in the system's 8-bit code page (UTF-8 here).
std::string ToLocal(const wchar_t* text) {
    CSFStreamConvert convert(text, 0);
    return convert.GetMultiByteString();
}

}  // namespace

bool ParseConfigBool(const char* text, bool& value) {
    static const char* const kTrue[] = {"true", "yes", "1"};
    static const char* const kFalse[] = {"false", "no", "0"};
    for (const char* word : kTrue) {
        if (strcasecmp(text, word) == 0) {
            value = true;
            return true;
        }
    }
    for (const char* word : kFalse) {
        if (strcasecmp(text, word) == 0) {
            value = false;
            return true;
        }
    }
    return false;
}

CConfigXMLPersistImp::CConfigXMLPersistImp(const std::string& /*unused*/, std::string fileName)
    : m_fileName(std::move(fileName)) {
    FILE* probe = std::fopen(m_fileName.c_str(), "rb");
    if (!probe) return;
    std::fclose(probe);
    if (m_document.LoadFile(m_fileName.c_str()) != tinyxml2::XML_SUCCESS) m_document.Clear();
}

const char* CConfigXMLPersistImp::FindValue(const wchar_t* section, const wchar_t* key) const {
    // Sections are looked for under the document's first node only, whatever its name: a
    // file that starts with a declaration or a comment has no sections.
    const tinyxml2::XMLNode* root = m_document.FirstChild();
    if (!root) return nullptr;
    const tinyxml2::XMLElement* sectionElement = root->FirstChildElement(ToLocal(section).c_str());
    if (!sectionElement) return nullptr;
    const tinyxml2::XMLElement* keyElement = sectionElement->FirstChildElement(ToLocal(key).c_str());
    if (!keyElement) return nullptr;
    return keyElement->Attribute("value");
}

double CConfigXMLPersistImp::GetDouble(const wchar_t* section, const wchar_t* key, double defaultValue) {
    const char* text = FindValue(section, key);
    if (!text) return defaultValue;
    double value = 0;
    return std::sscanf(text, "%lf", &value) == 1 ? value : defaultValue;
}

int CConfigXMLPersistImp::GetLong(const wchar_t* section, const wchar_t* key, int defaultValue) {
    return GetInt(section, key, defaultValue);
}

bool CConfigXMLPersistImp::GetBool(const wchar_t* section, const wchar_t* key, bool defaultValue) {
    const char* text = FindValue(section, key);
    bool value = defaultValue;
    if (!text || !ParseConfigBool(text, value)) return defaultValue;
    return value;
}

int CConfigXMLPersistImp::GetInt(const wchar_t* section, const wchar_t* key, int defaultValue) {
    const char* text = FindValue(section, key);
    if (!text) return defaultValue;
    // Reads a leading decimal number as "%d" would; a text without one, or a number that a
    // 32-bit integer cannot hold, gives the default.
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) return defaultValue;
    return static_cast<int>(value);
}

std::wstring CConfigXMLPersistImp::GetString(const wchar_t* section, const wchar_t* key, std::wstring defaultValue) {
    const char* text = FindValue(section, key);
    if (!text) return defaultValue;
    CSFStreamConvert convert(text, 65001);
    return convert.GetWideString();
}

int CConfigXMLPersistImp::ParseText(const char* text) {
    if (!text) return 0;
    if (m_document.Parse(text) != tinyxml2::XML_SUCCESS) {
        m_document.Clear();
        return 0;
    }
    return 1;
}
