// Corrupt packages and corrupt parts must be refused or read as far as they go, never crash.
#include "port/excel/WorkbookFixture.h"

#include <excel.h>

#include <gtest/gtest.h>
#include <zip.h>

#include <random>

using namespace workbook_test;

namespace {

// One package member: its name inside the zip and its uncompressed bytes, kept as a string so a
// part can be mutated and zipped again.
struct Entry {
    std::string name;
    std::string data;
};

// Loads every entry in index order from an archive opened read-only and discarded, so the source
// file is not rewritten; an archive that does not open yields an empty vector, which the callers
// reject with ASSERT_FALSE.
std::vector<Entry> ReadEntries(const std::string& path) {
    std::vector<Entry> entries;
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        // Sized from the entry's uncompressed size so one zip_fread fills the whole entry.
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, data.data(), data.size());
        zip_fclose(f);
        entries.push_back({st.name, data});
    }
    zip_discard(z);
    return entries;
}

// Writes a new archive, truncating any file at path; inside this helper a failing ASSERT only
// returns from the helper, not from the calling test.
void WriteEntries(const std::string& path, const std::vector<Entry>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const Entry& e : entries) {
        // With freep 0 the buffer stays owned by the Entry, so entries must live until zip_close
        // below, which is when the data is read.
        zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        zip_file_add(z, e.name.c_str(), s, ZIP_FL_OVERWRITE);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Reads everything the tool would read, writes a cell and saves beside the input.
void Exercise(const std::string& path, const std::string& saveTo) {
    // A file that fails to open must leave no active workbook; beyond that, every call only has to
    // return without crashing.
    excel::Application app;
    if (!app.GetWorkbooks().Open(path)) {
        EXPECT_EQ(app.ActiveWorkbook(), nullptr);
        return;
    }
    excel::Workbook* book = app.ActiveWorkbook();
    for (int32_t i = 1; i <= book->WorksheetCount(); ++i) {
        excel::Worksheet* s = book->GetWorksheet(i);
        const excel::UsedRange u = s->GetUsedRange();
        // Reads at most 40 rows by 20 columns per sheet, so a damaged sheet with a huge used range
        // cannot make one round walk millions of cells; the texts are discarded.
        for (int32_t r = u.row; r < u.row + std::min(u.rows, 40); ++r)
            for (int32_t c = u.column; c < u.column + std::min(u.columns, 20); ++c) s->GetValue(r, c).ToText();
        // Also writes into each opened sheet so that SetValue and SaveAs run on damaged content.
        s->SetValue(u.row + 1, 7, "Setting Success");
    }
    book->SaveAs(saveTo);
}

// Applies one to four random edits: overwrite a byte, erase up to 63 bytes, insert a hostile XML
// fragment, or truncate at a random position.
std::string Mutate(std::string data, std::mt19937& rng) {
    // Empty data gives position 0, so the modulo never divides by zero.
    auto pos = [&](std::mt19937& r) { return data.empty() ? 0 : r() % data.size(); };
    // Fragments aimed at the XML readers: unbalanced tags, cell and row references beyond the
    // sheet's limits, stray quotes, a null character reference, a CDATA end and an entity
    // declaration.
    static const char* kPieces[] = {"<", ">", "</row>", "<c r=\"XFE1\">", "r=\"0\"", "<v>99999999</v>", "t=\"s\"",
                                    "&#0;", "<row r=\"1048577\">", "\"", "<si>", "]]>", "<!DOCTYPE x [<!ENTITY a \"b\">]>"};
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < edits; ++i) {
        switch (rng() % 4) {
        case 0: if (!data.empty()) data[pos(rng)] = static_cast<char>(rng()); break;
        case 1: data.erase(pos(rng), rng() % 64); break;
        case 2: data.insert(pos(rng), kPieces[rng() % std::size(kPieces)]); break;
        default: data.resize(pos(rng)); break;
        }
        // Once the data is emptied, later edits have nothing left to damage.
        if (data.empty()) break;
    }
    return data;
}

class CorruptInput : public ::testing::Test {
protected:
    void SetUp() override { MakeFixtures(m_dir.path()); }
    TempDir m_dir;
};

// Damages the package bytes themselves, so the zip structure breaks; the fixed seed makes every
// run replay the same 150 inputs.
TEST_F(CorruptInput, DamagedPackageBytes) {
    const std::vector<char> good = ReadBytes(m_dir.path() + "/main.xlsx");
    ASSERT_FALSE(good.empty());
    std::mt19937 rng(20240611);
    const std::string path = m_dir.path() + "/fuzz.xlsx";
    for (int round = 0; round < 150; ++round) {
        std::string bytes(good.begin(), good.end());
        bytes = Mutate(bytes, rng);
        WriteBytes(path, std::vector<char>(bytes.begin(), bytes.end()));
        Exercise(path, m_dir.path() + "/out.xlsx");
    }
}

// Keeps the zip valid and damages the contents of one member, so the damage reaches the layer's
// XML parsing instead of stopping at the zip reader.
TEST_F(CorruptInput, DamagedXmlParts) {
    const std::vector<Entry> good = ReadEntries(m_dir.path() + "/main.xlsx");
    ASSERT_FALSE(good.empty());
    std::mt19937 rng(77);
    const std::string path = m_dir.path() + "/fuzz.xlsx";
    for (int round = 0; round < 150; ++round) {
        std::vector<Entry> entries = good;
        Entry& victim = entries[rng() % entries.size()];
        victim.data = Mutate(victim.data, rng);
        WriteEntries(path, entries);
        Exercise(path, m_dir.path() + "/out.xlsx");
    }
}

}  // namespace
