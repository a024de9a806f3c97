/*
 * Keeps the tool's user settings as a list of items, each tying a section and key to a member of
 * CUIConfig along with its default and bounds. RegisterItems fills the list once. Load registers
 * the items and then reads each one from the store set by SetPersistent, or returns defaults when
 * no store was set. Save writes the persisted items as XML under a Setting root, one element per
 * run of items in the same section, and replaces the file atomically. GetUIConfig hands out one
 * shared instance.
 */
#include "app/UIConfig.h"

#include <SFStreamConvert.h>

#include <tinyxml2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

using SF_SOFT_BASE::CSFStreamConvert;

namespace {

constexpr const wchar_t* kSection = L"UIConfig";

// Save passes 0 for element names and defaults and 65001 for string values.
std::string ToCodePage(const std::wstring& text, int codePage) {
    CSFStreamConvert convert(text.c_str(), codePage);
    return convert.GetMultiByteString();
}

// Writes the document beside the target and renames it over the target, so that a failed
// write never leaves a half-written settings file. An existing file keeps its mode.
bool SaveDocumentAtomically(tinyxml2::XMLDocument& document, const std::string& fileName) {
    const std::filesystem::path target(fileName);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // mkstemp replaces the six X characters with a unique suffix and opens the file. The temporary
    // file therefore sits in the target's folder, and the later rename stays on the same file
    // system.
    std::string temp = (folder / (target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    struct stat existing {};
    // Only the permission bits are kept; a new file gets 0644.
    const mode_t mode = stat(fileName.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = document.SaveFile(file) == tinyxml2::XML_SUCCESS;
    // Each step runs even after an earlier failure, and ok stays false once any step fails. fsync
    // puts the data on disk before the rename makes it visible.
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = fchmod(fileno(file), mode) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // On any failure the temporary file is removed and the old file stays as it was.
    if (!ok || std::rename(temp.c_str(), fileName.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

CUIConfig::CUIConfig(std::string fileName) : m_fileName(std::move(fileName)) {}

void CUIConfig::SetPersistent(std::unique_ptr<IConfigPersistent> store) { m_store = std::move(store); }

void CUIConfig::AddBoolItem(const wchar_t* section, const wchar_t* key, bool* target, bool defaultValue) {
    m_items.push_back(CConfigItem::MakeBool(section, key, target, defaultValue));
}

void CUIConfig::AddIntItem(const wchar_t* section, const wchar_t* key, int* target, int defaultValue,
                           int32_t scale, int32_t minimum, int32_t maximum) {
    m_items.push_back(CConfigItem::MakeInt(section, key, target, defaultValue, scale, minimum, maximum));
}

void CUIConfig::AddStringItem(const wchar_t* section, const wchar_t* key, std::wstring* target,
                              std::wstring defaultValue) {
    m_items.push_back(CConfigItem::MakeString(section, key, target, std::move(defaultValue)));
}

void CUIConfig::RegisterItems() {
    // This guard keeps items from being added twice when Load runs more than once.
    if (!m_items.empty()) return;
    AddStringItem(kSection, L"User", &m_strUser, L"");
    AddStringItem(kSection, L"Password", &m_strPassword, L"");
    // A password does not belong in a plain settings file.
    m_items.back().persisted = false;
    AddStringItem(kSection, L"LoginIp", &m_strLoginIp, L"");
    // The last three arguments set scale, minimum and maximum to 0.
    AddIntItem(kSection, L"Port", &m_nPort, 37777, 0, 0, 0);
    AddBoolItem(kSection, L"SearchBoadcast", &m_bSearchBoadcast, false);
    AddBoolItem(kSection, L"SearchByIp", &m_bSearchByIp, false);
    AddStringItem(kSection, L"SearchIpS", &m_strSearchIpS, L"");
    AddStringItem(kSection, L"SearchIpE", &m_strSearchIpE, L"");
    AddIntItem(kSection, L"IpTypeFilter", &m_nIpTypeFilter, 0, 0, 0, 0);
    AddIntItem(kSection, L"DevTypeFilter", &m_nDevTypeFilter, 0, 0, 0, 0);
    AddIntItem(kSection, L"SDKMethod", &m_nSDKMethod, 0, 0, 0, 0);
    AddIntItem(kSection, L"Language", &m_nLanguage, 0, 0, 0, 0);
    AddIntItem(kSection, L"nUpdateTimeout_Minute", &m_nUpdateTimeoutMinute, 20, 0, 0, 0);
    AddIntItem(kSection, L"nUpdateWaittime_Sec", &m_nUpdateWaittimeSec, 30, 0, 0, 0);
}

namespace {

// Answers every default: used when no store was given.
class CDefaultsOnly : public IConfigPersistent {
public:
    double GetDouble(const wchar_t*, const wchar_t*, double d) override { return d; }
    int GetLong(const wchar_t*, const wchar_t*, int d) override { return d; }
    bool GetBool(const wchar_t*, const wchar_t*, bool d) override { return d; }
    int GetInt(const wchar_t*, const wchar_t*, int d) override { return d; }
    std::wstring GetString(const wchar_t*, const wchar_t*, std::wstring d) override { return d; }
    int ParseText(const char*) override { return 0; }
};

}  // namespace

void CUIConfig::Load() {
    RegisterItems();
    CDefaultsOnly defaults;
    // The local defaults object lives only for this call, which is all the loop needs.
    IConfigPersistent& store = m_store ? *m_store : static_cast<IConfigPersistent&>(defaults);
    for (CConfigItem& item : m_items) item.Load(store);
}

bool CUIConfig::Save() {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Setting");
    document.InsertEndChild(root);
    tinyxml2::XMLElement* sectionElement = nullptr;
    std::wstring previousSection;
    // Save uses whatever items are registered; before any Load the list is empty and only the
    // Setting root is written.
    for (const CConfigItem& item : m_items) {
        if (!item.persisted) continue;
        const std::wstring section = item.section ? item.section : L"";
        // A new section element opens each time the section differs from that of the previous
        // persisted item, so all the UIConfig items here share one element.
        if (!sectionElement || section != previousSection) {
            sectionElement = document.NewElement(ToCodePage(section, 0).c_str());
            root->InsertEndChild(sectionElement);
            previousSection = section;
        }
        tinyxml2::XMLElement* element = document.NewElement(ToCodePage(item.key, 0).c_str());
        sectionElement->InsertEndChild(element);
        switch (item.GetKind()) {
        case CConfigItem::Kind::Bool:
            // Bools are written as 0 or 1, with fixed bounds of 0 and 1.
            element->SetAttribute("value", *item.boolTarget ? 1 : 0);
            element->SetAttribute("Default", item.boolDefault ? 1 : 0);
            element->SetAttribute("Min", 0);
            element->SetAttribute("Max", 1);
            break;
        case CConfigItem::Kind::Int:
            element->SetAttribute("value", *item.intTarget);
            element->SetAttribute("Default", item.intDefault);
            element->SetAttribute("Min", item.minimum);
            element->SetAttribute("Max", item.maximum);
            element->SetAttribute("Scale", item.scale);
            break;
        case CConfigItem::Kind::Double:
            element->SetAttribute("value", *item.doubleTarget);
            element->SetAttribute("Default", item.doubleDefault);
            break;
        case CConfigItem::Kind::String:
            element->SetAttribute("value", ToCodePage(*item.stringTarget, 65001).c_str());
            element->SetAttribute("Default", ToCodePage(item.stringDefault, 0).c_str());
            break;
        }
    }
    return SaveDocumentAtomically(document, m_fileName);
}

CUIConfig& GetUIConfig() {
    // Built on the first call and shared by every caller after that.
    static CUIConfig config;
    return config;
}
