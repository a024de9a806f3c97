/*
 * Keeps a workbook's zip package in memory over libzip. Load indexes the entries of the file's
 * bytes, and Read inflates one part with a size cap and damage checks. Write, WriteStreamed and
 * Remove only record changes in maps and never touch the loaded archive. Build writes a fresh
 * archive into an in-memory buffer and copies it to a sink: parts are taken in m_order (source
 * order, then new names as added), a streamed factory wins over a buffered replacement, and an
 * untouched entry is copied from the source. Streamed parts are produced by a PartWriter through a
 * libzip function source while zip_close runs.
 */
#include "Package.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace excel {

// The opened source archive and its name-to-entry index; discarding suffices because the archive
// was opened read-only.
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
    // The bytes are kept as a member because the buffer source reads them in place (freep 0), so
    // they must outlive the archive.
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
        // When the open fails the source still belongs to the caller and is freed here.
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
        // Raw names, so that the index keys are the exact bytes stored in the archive.
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) continue;
        // A name given twice is ambiguous: the first one counts, as the spreadsheet reads it.
        if (archive->index.emplace(name, static_cast<zip_uint64_t>(i)).second) m_order.emplace_back(name);
    }
    m_source = std::move(archive);
    return true;
}

bool Package::Has(const std::string& name) const {
    // Removal overrides everything; then replacements and streamed parts; then the source entries.
    if (m_removed.count(name)) return false;
    if (m_changed.count(name) || m_streamed.count(name)) return true;
    return m_source && m_source->index.count(name);
}

bool Package::Read(const std::string& name, std::string& out, std::string& error) const {
    auto fail = [&](const std::string& why) {
        error = "the part " + name + " " + why;
        out.clear();
        return false;
    };
    if (m_removed.count(name)) return fail("is missing");
    // A replacement is answered before the source, so a part written and read back gives the new
    // bytes.
    if (auto it = m_changed.find(name); it != m_changed.end()) {
        out = it->second;
        return true;
    }
    if (!m_source) return fail("is missing");
    auto it = m_source->index.find(name);
    if (it == m_source->index.end()) return fail("is missing");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_source->zip, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return fail("cannot be read");
    // The cap is checked against the declared size before anything is inflated.
    if (st.size > kMaxPartSize)
        return fail("is larger than " + std::to_string(kMaxPartSize >> 20) + " MiB, more than a workbook of this tool holds");
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_source->zip, it->second, 0));
    if (!file) return fail(std::string("cannot be read (") + zip_strerror(m_source->zip) + ")");
    // In pieces rather than into a zeroed buffer: a large part is touched once, not twice.
    out.clear();
    out.reserve(static_cast<size_t>(st.size));
    char piece[1 << 16];
    while (out.size() < st.size) {
        const zip_int64_t r =
            zip_fread(file.get(), piece, std::min<zip_uint64_t>(sizeof piece, st.size - out.size()));
        // A read that ends or errors before the declared size is reached counts as damage.
        if (r <= 0) return fail(std::string("is damaged (") + zip_file_strerror(file.get()) + ")");
        out.append(piece, static_cast<size_t>(r));
    }
    // The stored size is what the reader trusts; a stream that runs on beyond it is corrupt,
    // and libzip's CRC check fires on the final read.
    char extra;
    if (zip_fread(file.get(), &extra, 1) != 0) return fail("is damaged (its data does not match its size or checksum)");
    return true;
}

void Package::Write(const std::string& name, std::string data) {
    m_removed.erase(name);
    // A name already in the source or in m_changed keeps its place in the order; only a new name
    // is appended.
    if (!(m_source && m_source->index.count(name)) && !m_changed.count(name)) m_order.push_back(name);
    m_changed[name] = std::move(data);
}

void Package::WriteStreamed(const std::string& name, PartWriterFactory factory) {
    if (!Has(name)) m_order.push_back(name);
    m_removed.erase(name);
    // In Build a streamed factory is used before any buffered replacement of the same name.
    m_streamed[name] = std::move(factory);
}

void Package::Remove(const std::string& name) {
    // The name stays in m_order; Build skips it while it is in m_removed, and a later Write or
    // WriteStreamed lifts the removal.
    m_changed.erase(name);
    m_streamed.erase(name);
    m_removed.insert(name);
}

namespace {

// A libzip source that pulls a part's bytes from its writer while the archive is written.
struct StreamedPart {
    // Both point into the package's m_streamed entry, which stays unchanged while the const Build
    // runs.
    const std::string* name = nullptr;
    const PartWriterFactory* factory = nullptr;
    std::unique_ptr<PartWriter> writer;
    // The writer's current piece and how many of its bytes have already been handed to libzip.
    std::string piece;
    size_t used = 0;
    bool finished = false;
    std::string failure;
    zip_error_t error;

    StreamedPart() { zip_error_init(&error); }
    ~StreamedPart() { zip_error_fini(&error); }
    StreamedPart(const StreamedPart&) = delete;
    StreamedPart& operator=(const StreamedPart&) = delete;

    // Keeps the message for Build's error text and sets libzip's error so ZIP_SOURCE_ERROR can
    // report it; -1 tells libzip the command failed.
    zip_int64_t Fail(std::string why) {
        failure = "the part " + *name + ": " + why;
        zip_error_set(&error, ZIP_ER_READ, 0);
        return -1;
    }

    static zip_int64_t Callback(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        auto* part = static_cast<StreamedPart*>(self);
        switch (cmd) {
        case ZIP_SOURCE_OPEN: {
            std::string why;
            // A fresh writer is made on every open, so the part can be produced again if libzip
            // reads it more than once.
            part->writer = (*part->factory)(why);
            if (!part->writer) return part->Fail(why);
            part->piece.clear();
            part->used = 0;
            part->finished = false;
            return 0;
        }
        case ZIP_SOURCE_READ: {
            auto* out = static_cast<char*>(data);
            zip_uint64_t done = 0;
            while (done < len) {
                // When the piece is used up the next one is fetched; false with an empty Error
                // ends the data, and finished keeps Next from being called again.
                if (part->used == part->piece.size()) {
                    if (part->finished) break;
                    part->piece.clear();
                    part->used = 0;
                    if (!part->writer->Next(part->piece)) {
                        if (!part->writer->Error().empty()) return part->Fail(part->writer->Error());
                        part->finished = true;
                    }
                    continue;
                }
                const size_t n = std::min<size_t>(len - done, part->piece.size() - part->used);
                std::memcpy(out + done, part->piece.data() + part->used, n);
                part->used += n;
                done += n;
            }
            // Fewer than len bytes only at the end of the data; 0 tells libzip the part is
            // complete.
            return static_cast<zip_int64_t>(done);
        }
        case ZIP_SOURCE_CLOSE:
            part->writer.reset();
            // Swapping with an empty string releases the piece's memory, which clear alone would
            // keep.
            std::string().swap(part->piece);
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            // Only the time is filled in; with no size given libzip reads until the source reports
            // its end.
            st->mtime = time(nullptr);
            st->valid |= ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&part->error, data, len);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Only these commands are supported; any other command reaches the default case and
            // fails with ZIP_ER_OPNOTSUPP.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&part->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

}  // namespace

bool Package::Build(const Sink& sink, std::string& error) const {
    // Outlives the archive, which calls into these until it is discarded.
    std::vector<std::unique_ptr<StreamedPart>> streamed;
    zip_error_t err;
    zip_error_init(&err);
    // An empty writable buffer: the new archive is written into memory, not to a file.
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

    // A streamed part's own message replaces libzip's generic text, and the last failed part's
    // message wins; a writer failure surfaces inside zip_close as a read error.
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + zip_strerror(target.get());
        for (const auto& s : streamed)
            if (!s->failure.empty()) error = s->failure;
        return false;
    };
    for (const std::string& name : m_order) {
        if (m_removed.count(name)) continue;
        zip_source_t* part = nullptr;
        // Level 6 applies to buffered replacements; streamed parts switch to 1 below.
        int level = 6;
        bool changed = true;
        // A streamed part may be written from a replacement (a new sheet): it comes first.
        if (auto st = m_streamed.find(name); st != m_streamed.end()) {
            auto state = std::make_unique<StreamedPart>();
            state->name = &st->first;
            state->factory = &st->second;
            part = zip_source_function(target.get(), &StreamedPart::Callback, state.get());
            // Streamed parts are the large ones: the fastest level keeps a save of a sheet at
            // the size cap within seconds, at a few percent in size.
            level = 1;
            streamed.push_back(std::move(state));
        } else if (auto it = m_changed.find(name); it != m_changed.end()) {
            // The source reads the replacement string in place without copying, so m_changed must
            // not change until zip_close, which a const Build guarantees.
            part = zip_source_buffer(target.get(), it->second.data(), it->second.size(), 0);
        } else {
            // Whole entry, no recompression: the compressed bytes are copied as they were.
            part = zip_source_zip(target.get(), m_source->zip, m_source->index.at(name), 0, 0, -1);
            changed = false;
        }
        if (!part) return fail("cannot read a part");
        const zip_int64_t idx = zip_file_add(target.get(), name.c_str(), part, ZIP_FL_ENC_GUESS);
        if (idx < 0) {
            // On a failed add the source is still the caller's to free; after a successful add the
            // archive owns it.
            zip_source_free(part);
            return fail("cannot add a part");
        }
        // Compression is set only for new data; copied entries keep their stored compression.
        if (changed) zip_set_file_compression(target.get(), static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, level);
    }
    // zip_close is where every part is read, compressed and written, so failures of part writers
    // show up here.
    if (zip_close(target.get()) != 0) return fail("cannot build the package");
    // A successful zip_close has freed the archive, so ownership is dropped without a second
    // discard.
    target.release();

    // The finished archive is read back through the reference kept above, in 64 KiB pieces.
    if (zip_source_open(buffer.get()) != 0) {
        error = "cannot read the built package";
        return false;
    }
    std::vector<char> piece(1 << 16);
    for (;;) {
        const zip_int64_t r = zip_source_read(buffer.get(), piece.data(), piece.size());
        if (r < 0) {
            zip_source_close(buffer.get());
            error = "cannot read the built package";
            return false;
        }
        if (r == 0) break;
        // A refusing sink stops the copy at once; the buffer is closed before returning.
        if (!sink(piece.data(), static_cast<size_t>(r))) {
            zip_source_close(buffer.get());
            error = "cannot write the workbook";
            return false;
        }
    }
    zip_source_close(buffer.get());
    return true;
}

}  // namespace excel
