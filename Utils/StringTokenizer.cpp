/*
 * Splits a text once per SetString into a vector of tokens, which GetToken and GetTokenInt then
 * read by index or at a shared cursor. SetString clears the tokens and the cursor before
 * splitting, so a refused split leaves no tokens at all. Delimiter and trim settings only act at
 * the next SetString, because Split is the only place that reads them.
 */
#include "StringTokenizer.h"

#include <strings.h>

#include <climits>
#include <cstdlib>

namespace {

void TrimBlanks(std::string& token) {
    static const char kBlanks[] = " \t\r\n";
    const size_t first = token.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        token.clear();
        return;
    }
    token.erase(token.find_last_not_of(kBlanks) + 1);
    token.erase(0, first);
}

}  // namespace

CStringTokenizer::CStringTokenizer() = default;

// The empty fallback here replaces the member's default text, and the delimiter is stored before
// SetString so that the first split already uses it.
CStringTokenizer::CStringTokenizer(const std::string& text, const std::string& delimiter)
    : delimiter(delimiter), fallback() {
    SetString(text);
}

bool CStringTokenizer::SetString(const std::string& newText) {
    Clear();
    text = newText;
    return Split();
}

void CStringTokenizer::SetDelimiter(const std::string& newDelimiter) { delimiter = newDelimiter; }

std::string CStringTokenizer::GetDelimiter() const { return delimiter; }

void CStringTokenizer::SetTrim(bool flag) { trim = flag; }

uint32_t CStringTokenizer::GetCount() const { return uint32_t(tokens.size()); }

const std::string& CStringTokenizer::GetToken(int32_t index) {
    if (index < 0) index = cursor;
    // Example with two tokens: three calls with -1 return token 0, token 1 and then the fallback,
    // leaving the cursor at 3.
    const uint32_t wanted = uint32_t(index) + 1;
    cursor = int32_t(wanted);
    if (tokens.size() < wanted) return fallback;
    return tokens[size_t(index)];
}

int32_t CStringTokenizer::GetTokenInt(int32_t index) {
    const std::string& token = GetToken(index);
    // strtoll skips leading white space and stops at the first non-digit, so a token without a
    // leading number, the fallback included, gives 0.
    const long long value = std::strtoll(token.c_str(), nullptr, 10);
    // Out of range saturates, as the run-time library's conversion does.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

void CStringTokenizer::Clear() {
    cursor = 0;
    tokens.clear();
}

bool CStringTokenizer::Split() {
    if (text.empty() || delimiter.empty()) return false;
    // A text with an embedded zero byte ends there, as the terminated text it stands for.
    const std::string work(text.c_str());
    tokens.clear();
    size_t rest = 0;
    while (rest < work.size()) {
        const size_t found = work.find(delimiter, rest);
        std::string token;
        if (found == std::string::npos) {
            token = work.substr(rest);
            rest = work.size();
        } else {
            token = work.substr(rest, found - rest);
            rest = found + delimiter.size();
        }
        if (trim) TrimBlanks(token);
        tokens.push_back(std::move(token));
    }
    // The loop ends when the last delimiter closes the text, without adding the empty piece after
    // it, so that piece is added here (matched ignoring ASCII case): with ":", "a::b:" gives "a",
    // "", "b", "".
    if (work.size() >= delimiter.size() &&
        strcasecmp(work.c_str() + work.size() - delimiter.size(), delimiter.c_str()) == 0) {
        tokens.emplace_back();
    }
    return true;
}
