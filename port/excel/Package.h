// The zip package of a workbook, held in memory: the parts as read, the parts replaced or
// removed since, and the writing of a new package in which every untouched entry is copied
// as it was (compressed data, name, time), in the original order.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace excel {

class Package {
public:
    // Largest part the layer will inflate; a workbook of this tool is far below it, and it
    // keeps a zip bomb from exhausting memory.
    static constexpr size_t kMaxPartSize = 64u << 20;

    Package();
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Takes the file's bytes; false (with `error`) when they are not a zip archive.
    bool Load(std::vector<char> bytes, std::string& error);

    bool Has(const std::string& name) const;
    // The part's bytes: the replacement when there is one, else the inflated entry.
    std::optional<std::string> Read(const std::string& name) const;
    void Write(const std::string& name, std::string data);
    void Remove(const std::string& name);

    // The whole new archive; false (with `error`) when libzip fails.
    bool Build(std::vector<char>& out, std::string& error) const;

private:
    struct Archive;
    std::vector<char> m_bytes;
    std::unique_ptr<Archive> m_source;
    std::vector<std::string> m_order;             // entry names in archive order
    std::map<std::string, std::string> m_changed; // replaced or new parts
    std::set<std::string> m_removed;
};

}  // namespace excel
