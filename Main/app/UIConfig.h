// The tool's settings record: every setting declared once as an item, loaded from the store
// at start-up. Only the language steers the tool.
#pragma once

#include "app/ConfigItem.h"
#include "app/ConfigPersistent.h"

#include <list>
#include <memory>
#include <string>

class CUIConfig {
public:
    // fileName is where Save writes; the store given to SetPersistent reads.
    explicit CUIConfig(std::string fileName = "config.xml");
    CUIConfig(const CUIConfig&) = delete;
    CUIConfig& operator=(const CUIConfig&) = delete;

    // Where Save writes from now on.
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }
    const std::string& GetFileName() const { return m_fileName; }

    // Takes ownership of the store that Load reads.
    void SetPersistent(std::unique_ptr<IConfigPersistent> store);
    IConfigPersistent* GetPersistent() const { return m_store.get(); }

    // Declares the items (once) and reads each from the store; without a store every
    // setting takes its default.
    void Load();
    void RegisterItems();
    void AddBoolItem(const wchar_t* section, const wchar_t* key, bool* target, bool defaultValue);
    void AddIntItem(const wchar_t* section, const wchar_t* key, int* target, int defaultValue,
                    int32_t scale, int32_t minimum, int32_t maximum);
    void AddStringItem(const wchar_t* section, const wchar_t* key, std::wstring* target,
                       std::wstring defaultValue);
    // Writes every item (the password excepted) to the file through a temporary file in the
    // same folder and a rename; false when that fails.
    bool Save();

    const std::list<CConfigItem>& GetItems() const { return m_items; }

    std::wstring m_strUser;
    // Declared for old files that carry it; never written back.
    std::wstring m_strPassword;
    std::wstring m_strLoginIp;
    std::wstring m_strSearchIpS;
    int m_nPort = 37777;
    std::wstring m_strSearchIpE;
    int m_nIpTypeFilter = 0;
    int m_nDevTypeFilter = 0;
    int m_nSDKMethod = 0;
    bool m_bSearchBoadcast = false;
    bool m_bSearchByIp = false;
    int m_nLanguage = 0;
    int m_nUpdateTimeoutMinute = 20;
    int m_nUpdateWaittimeSec = 30;

private:
    std::string m_fileName;
    std::unique_ptr<IConfigPersistent> m_store;
    std::list<CConfigItem> m_items;
};

// The process-wide settings, loaded by start-up.
CUIConfig& GetUIConfig();
