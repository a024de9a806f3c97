// Splits a text at every occurrence of a delimiter text and hands out the pieces by index or
// one after another. A read past the last token yields a fixed fallback text instead of failing,
// so that a caller reading a fixed number of fields from a short list gets that text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CStringTokenizer {
public:
    // Delimiter ":", trimming on, fallback "Access Violation! Possibly a fatal error, check your code."
    CStringTokenizer();
    // Splits the text at once; the fallback of such a tokenizer is the empty text.
    CStringTokenizer(const std::string& text, const std::string& delimiter);
    virtual ~CStringTokenizer() = default;

    // Replaces text and tokens and resets the cursor; true when a split took place.
    bool SetString(const std::string& text);
    // Takes effect at the next SetString.
    void SetDelimiter(const std::string& delimiter);
    std::string GetDelimiter() const;
    // Trim blanks, tabs, CR and LF from both ends of each token at later splits.
    void SetTrim(bool trim);
    uint32_t GetCount() const;
    // A negative index reads at the cursor. The cursor moves to index + 1 even past the end.
    // The reference stays valid until the next SetString, Clear or destruction.
    const std::string& GetToken(int32_t index);
    // The token's leading decimal number as atoi reads it; 0 when there is none.
    int32_t GetTokenInt(int32_t index);
    void Clear();

private:
    bool Split();

    std::string text;
    std::string delimiter = ":";
    bool trim = true;
    int32_t cursor = 0;
    std::vector<std::string> tokens;
    std::string fallback = "Access Violation! Possibly a fatal error, check your code.";
};
