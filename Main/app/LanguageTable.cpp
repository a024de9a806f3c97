/*
 * Loads one language's key/value pairs from Lang_<number>.xml in a folder, and translates keys
 * through them into a small ring of fixed buffers. A single lazily made table serves
 * TranslateText; the folder and language number are read through callbacks each time a load is
 * tried, so a later LanguageNumber is seen until a load succeeds. Tests can replace the table with
 * one reading another folder.
 */
#include "app/LanguageTable.h"

#include <SFStreamConvert.h>

#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using SF_SOFT_BASE::CSFStreamConvert;

// Language 1 until settings are loaded.
int LanguageNumber = 1;

CLanguageTable::CLanguageTable(std::function<std::wstring()> folder, std::function<int()> number)
    : m_folder(std::move(folder)), m_number(std::move(number)) {}

bool CLanguageTable::TryLoad() {
    CSFStreamConvert folder(m_folder().c_str(), 65001);
    const std::string path = folder.GetMultiByteString() + "/Lang_" + std::to_string(m_number()) + ".xml";
    tinyxml2::XMLDocument document;
    // A missing or malformed file leaves m_loaded false, so the next Translate tries again; a file
    // without a root element still counts as loaded.
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return false;
    m_loaded = true;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) return true;
    // Comments and elements without both attributes are passed over; a later entry for
    // the same name replaces an earlier one.
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        const char* name = entry->Attribute("name");
        const char* value = entry->Attribute("value");
        if (!name || !value) continue;
        CSFStreamConvert wideName(name, 65001);
        CSFStreamConvert wideValue(value, 65001);
        m_table[wideName.GetWideString()] = wideValue.GetWideString();
    }
    return true;
}

const wchar_t* CLanguageTable::Translate(const wchar_t* key) {
    // A null key is treated as the empty key.
    if (!key) key = L"";
    if (!m_loaded) TryLoad();
    std::wstring_view text = key;
    // A key without an entry is returned as its own translation.
    if (auto it = m_table.find(key); it != m_table.end()) text = it->second;
    wchar_t* buffer = m_buffers[m_next].data();
    // Longer texts are cut to fit, always with a terminator. The pointer stays valid only until
    // this buffer comes round again, kBufferCount calls later.
    const size_t n = std::min(text.size(), kBufferLength - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = L'\0';
    m_next = (m_next + 1) % kBufferCount;
    return buffer;
}

std::wstring GetExecutableFolder() {
    std::error_code ec;
    // Resolves the running executable through /proc; on failure, texts are looked for in the
    // current directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return L".";
    CSFStreamConvert convert(exe.parent_path().c_str(), 65001);
    return convert.GetWideString();
}

namespace {

std::unique_ptr<CLanguageTable>& ProcessTable() {
    static std::unique_ptr<CLanguageTable> table;
    return table;
}

// Made on first use, reading the executable's folder and the current LanguageNumber.
CLanguageTable& Table() {
    std::unique_ptr<CLanguageTable>& table = ProcessTable();
    if (!table) table = std::make_unique<CLanguageTable>(GetExecutableFolder, [] { return LanguageNumber; });
    return *table;
}

}  // namespace

const wchar_t* TranslateText(const wchar_t* key) { return Table().Translate(key); }

void ResetLanguageTableForTest(std::wstring folder) {
    // Replaces any loaded table, so the next translation loads from the given folder.
    ProcessTable() = std::make_unique<CLanguageTable>([folder] { return folder; }, [] { return LanguageNumber; });
}
