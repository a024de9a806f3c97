// The language table: every text the tool shows is looked up by its English wording in
// "Lang_<n>.xml" of the application folder; a text without a translation is shown as it is.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

// The language number; start-up sets it to the Language setting before the first lookup.
extern int LanguageNumber;

class CLanguageTable {
public:
    static constexpr size_t kBufferCount = 5;
    static constexpr size_t kBufferLength = 1024;

    // folder: where the language files are, asked at every load attempt; number: which file.
    CLanguageTable(std::function<std::wstring()> folder, std::function<int()> number);

    // The text for the key, or the key itself. Points into one of five rotating buffers:
    // valid until five further lookups; texts longer than 1023 characters are cut.
    const wchar_t* Translate(const wchar_t* key);
    bool IsLoaded() const { return m_loaded; }

private:
    bool TryLoad();

    std::function<std::wstring()> m_folder;
    std::function<int()> m_number;
    std::map<std::wstring, std::wstring> m_table;
    bool m_loaded = false;
    std::array<std::array<wchar_t, kBufferLength>, kBufferCount> m_buffers{};
    size_t m_next = 0;
};

// The process-wide table's lookup; GUI thread only.
const wchar_t* TranslateText(const wchar_t* key);

// The executable's folder, where the language files are installed.
std::wstring GetExecutableFolder();

// For tests: makes the process-wide table forget what it loaded and read from the folder.
void ResetLanguageTableForTest(std::wstring folder);
