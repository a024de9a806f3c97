#include "Package.h"

#include <zip.h>

#include <cstring>

namespace excel {

struct Package::Archive {
    zip_t* zip = nullptr;
    std::map<std::string, zip_uint64_t> index;
    ~Archive() {
        if (zip) zip_discard(zip);
    }
};

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string ZipErrorText(zip_error_t* err) {
    std::string text = zip_error_strerror(err);
    return text;
}

}  // namespace

Package::Package() = default;
Package::~Package() = default;

bool Package::Load(std::vector<char> bytes, std::string& error) {
    m_bytes = std::move(bytes);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(m_bytes.data(), m_bytes.size(), 0, &err);
    if (!src) {
        error = ZipErrorText(&err);
        zip_error_fini(&err);
        return false;
    }
    zip_t* zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!zip) {
        zip_source_free(src);
        error = "not a workbook package (" + ZipErrorText(&err) + ")";
        zip_error_fini(&err);
        return false;
    }
    zip_error_fini(&err);
    auto archive = std::make_unique<Archive>();
    archive->zip = zip;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) continue;
        // A name given twice is ambiguous: the first one counts, as the spreadsheet reads it.
        if (archive->index.emplace(name, static_cast<zip_uint64_t>(i)).second) m_order.emplace_back(name);
    }
    m_source = std::move(archive);
    return true;
}

bool Package::Has(const std::string& name) const {
    if (m_removed.count(name)) return false;
    if (m_changed.count(name)) return true;
    return m_source && m_source->index.count(name);
}

std::optional<std::string> Package::Read(const std::string& name) const {
    if (m_removed.count(name)) return std::nullopt;
    if (auto it = m_changed.find(name); it != m_changed.end()) return it->second;
    if (!m_source) return std::nullopt;
    auto it = m_source->index.find(name);
    if (it == m_source->index.end()) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_source->zip, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    if (st.size > kMaxPartSize) return std::nullopt;
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_source->zip, it->second, 0));
    if (!file) return std::nullopt;
    std::string data(static_cast<size_t>(st.size), '\0');
    size_t got = 0;
    while (got < data.size()) {
        const zip_int64_t r = zip_fread(file.get(), data.data() + got, data.size() - got);
        if (r <= 0) return std::nullopt;
        got += static_cast<size_t>(r);
    }
    // The stored size is what the reader trusts; a stream that runs on beyond it is corrupt,
    // and libzip's CRC check fires on the final read.
    char extra;
    if (zip_fread(file.get(), &extra, 1) != 0) return std::nullopt;
    return data;
}

void Package::Write(const std::string& name, std::string data) {
    m_removed.erase(name);
    if (!(m_source && m_source->index.count(name)) && !m_changed.count(name)) m_order.push_back(name);
    m_changed[name] = std::move(data);
}

void Package::Remove(const std::string& name) {
    m_changed.erase(name);
    m_removed.insert(name);
}

bool Package::Build(std::vector<char>& out, std::string& error) const {
    zip_error_t err;
    zip_error_init(&err);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &err));
    if (!buffer) {
        error = ZipErrorText(&err);
        zip_error_fini(&err);
        return false;
    }
    std::unique_ptr<zip_t, ZipCloser> target(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &err));
    if (!target) {
        error = ZipErrorText(&err);
        zip_error_fini(&err);
        return false;
    }
    zip_error_fini(&err);
    // The archive owns a reference to the buffer from here on; keep ours for reading back.
    zip_source_keep(buffer.get());

    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + zip_strerror(target.get());
        return false;
    };
    for (const std::string& name : m_order) {
        if (m_removed.count(name)) continue;
        zip_source_t* part = nullptr;
        bool changed = false;
        if (auto it = m_changed.find(name); it != m_changed.end()) {
            part = zip_source_buffer(target.get(), it->second.data(), it->second.size(), 0);
            changed = true;
        } else {
            // Whole entry, no recompression: the compressed bytes are copied as they were.
            part = zip_source_zip(target.get(), m_source->zip, m_source->index.at(name), 0, 0, -1);
        }
        if (!part) return fail("cannot read a part");
        const zip_int64_t idx = zip_file_add(target.get(), name.c_str(), part, ZIP_FL_ENC_GUESS);
        if (idx < 0) {
            zip_source_free(part);
            return fail("cannot add a part");
        }
        if (changed) zip_set_file_compression(target.get(), static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 6);
    }
    if (zip_close(target.get()) != 0) return fail("cannot build the package");
    target.release();

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer.get(), &st) != 0 || zip_source_open(buffer.get()) != 0) {
        error = "cannot read the built package";
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    const zip_int64_t r = zip_source_read(buffer.get(), out.data(), out.size());
    zip_source_close(buffer.get());
    if (r < 0 || static_cast<size_t>(r) != out.size()) {
        error = "cannot read the built package";
        return false;
    }
    return true;
}

}  // namespace excel
