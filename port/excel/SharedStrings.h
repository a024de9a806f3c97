// The workbook's shared-string table, read by streaming: one buffer of text and an offset per
// item, so that a large table costs little more than its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace excel {

class SharedStrings {
public:
    // Reads the part's items; false with `error` when it is not well-formed.
    bool Load(std::string_view part, std::string& error);
    size_t Size() const { return m_offsets.empty() ? 0 : m_offsets.size() - 1; }
    std::string_view Get(size_t index) const {
        return std::string_view(m_text).substr(m_offsets[index], m_offsets[index + 1] - m_offsets[index]);
    }

private:
    std::string m_text;
    std::vector<uint32_t> m_offsets;
};

}  // namespace excel
