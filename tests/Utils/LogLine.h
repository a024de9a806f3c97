// Reads one log line "[stamp][P:pid/T:tid][file:line][level][code] message" back into its parts.
#pragma once

#include <cctype>
#include <optional>
#include <string>

// Every field is kept as the text found between its brackets, with no conversion, so line and code
// stay strings.
struct LogLine {
    std::string stamp, process, thread, file, line, level, code, message;
};

// "YYYY-MM-DD hh:mm:ss.mmm"
inline bool IsStamp(const std::string& text) {
    // A 'd' in the pattern stands for any digit, and every other character must match exactly.
    const std::string shape = "dddd-dd-dd dd:dd:dd.ddd";
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return false;
    return true;
}

// `gap` is what separates the code from the message: " " in files, "" on standard output.
inline std::optional<LogLine> ParseLogLine(const std::string& text, const std::string& gap = " ") {
    LogLine out;
    size_t at = 0;
    // Reads one bracketed field that starts exactly at `at`, stores its inside and moves `at` past
    // the closing bracket. Anything else fails the whole parse.
    auto field = [&](std::string& into, char close) {
        if (at >= text.size() || text[at] != '[') return false;
        const size_t end = text.find(close, at + 1);
        if (end == std::string::npos) return false;
        into = text.substr(at + 1, end - at - 1);
        at = end + (close == ']' ? 1 : 0);
        return true;
    };
    std::string who, where;
    if (!field(out.stamp, ']') || !IsStamp(out.stamp) || !field(who, ']') || !field(where, ']') ||
        !field(out.level, ']') || !field(out.code, ']'))
        return std::nullopt;
    // The process part must start with "P:" and contain "/T:". The text between them is the pid
    // and the rest is the thread id.
    if (who.rfind("P:", 0) != 0 || who.find("/T:") == std::string::npos) return std::nullopt;
    out.process = who.substr(2, who.find("/T:") - 2);
    out.thread = who.substr(who.find("/T:") + 3);
    // The last colon splits the file from the line, so a colon inside the file name stays in
    // `file`.
    const size_t colon = where.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    out.file = where.substr(0, colon);
    out.line = where.substr(colon + 1);
    // The gap must follow the code field directly, and everything after it, possibly empty, is the
    // message.
    if (text.compare(at, gap.size(), gap) != 0) return std::nullopt;
    out.message = text.substr(at + gap.size());
    return out;
}
