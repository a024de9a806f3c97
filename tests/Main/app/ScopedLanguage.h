// Points the process-wide language table at a folder and a language number for one test, and
// gives the process its own table (the executable's folder) and number back afterwards, so that
// a later test in the same process translates with the shipped language files.
#pragma once

#include "app/LanguageTable.h"

#include <string>

class ScopedLanguage {
public:
    ScopedLanguage(const std::string& folder, int number) : m_savedNumber(LanguageNumber) {
        LanguageNumber = number;
        ResetLanguageTableForTest(std::wstring(folder.begin(), folder.end()));
    }
    ~ScopedLanguage() {
        LanguageNumber = m_savedNumber;
        ResetLanguageTableForTest(GetExecutableFolder());
    }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    int m_savedNumber;
};
