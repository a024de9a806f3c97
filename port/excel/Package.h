// The zip package of a workbook, held in memory: the parts as read, the parts replaced or
// removed since, and the writing of a new package in which every untouched entry is copied
// as it was (compressed data, name, time), in the original order.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace excel {

// Produces a part's bytes piece by piece while the package is written.
class PartWriter {
public:
    virtual ~PartWriter() = default;
    // Appends the next piece to `out`; false when there is no more, or on failure (Error).
    virtual bool Next(std::string& out) = 0;
    virtual const std::string& Error() const = 0;
};
// Makes the writer of a part each time the part is written; null with `error` on failure.
using PartWriterFactory = std::function<std::unique_ptr<PartWriter>(std::string& error)>;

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
    // The part's bytes: the replacement when there is one, else the inflated entry. False with
    // `error` naming the part when it is missing, over the size cap or damaged.
    bool Read(const std::string& name, std::string& out, std::string& error) const;
    void Write(const std::string& name, std::string data);
    // The part is written by the factory's writer whenever the package is built.
    void WriteStreamed(const std::string& name, PartWriterFactory factory);
    void Remove(const std::string& name);

    // Writes the whole new archive to `sink` in pieces; false (with `error`) when a part's
    // writer or libzip fails, or the sink refuses.
    using Sink = std::function<bool(const char* data, size_t size)>;
    bool Build(const Sink& sink, std::string& error) const;

private:
    struct Archive;
    std::vector<char> m_bytes;
    std::unique_ptr<Archive> m_source;
    std::vector<std::string> m_order;             // entry names in archive order
    std::map<std::string, std::string> m_changed; // replaced or new parts
    std::map<std::string, PartWriterFactory> m_streamed;
    std::set<std::string> m_removed;
};

}  // namespace excel
