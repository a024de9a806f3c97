/*
 * Opens an .xlsx package, finds the workbook part through the root relationships, loads the shared
 * strings and lists the worksheets in tab order, each with a reason when its part cannot be found.
 * It can also build a minimal new package, add and rename sheets, and save. The workbook XML stays
 * parsed in m_workbookDoc and is printed back into the package after each change. Other XML parts
 * are changed through EditPart by parsing, editing and printing them. On save, each edited sheet
 * gets a SheetWriter factory streamed into the package; if a formula was dropped, the calculation
 * chain is removed, and then the whole package is written into a file that replaces the target.
 */
#include "WorkbookImpl.h"

#include "SheetWriter.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace excel {

namespace {

// Relationship types are matched by their tail through EndsWith, so the full type URI before these
// suffixes is never compared.
constexpr const char* kRelOfficeDocument = "/officeDocument";
constexpr const char* kRelWorksheet = "/worksheet";
constexpr const char* kRelSharedStrings = "/sharedStrings";
constexpr const char* kRelCalcChain = "/calcChain";
constexpr const char* kWorksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr const char* kWorksheetRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

// Largest file the layer reads into memory.
constexpr std::streamoff kMaxFileSize = 256 << 20;

// An empty tail always matches; a string shorter than the tail never does.
bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty name used for the package
// gives "_rels/.rels".
std::string RelsPartOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

// These are the parts of a new package. The root relationships point to xl/workbook.xml, the
// workbook's relationships name only the styles, and the workbook has an empty sheet list with tab
// 0 active.
const char* kNewContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";
const char* kNewRootRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";
const char* kNewWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<bookViews><workbookView activeTab="0"/></bookViews><sheets/></workbook>)";
const char* kNewWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rIdStyles" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";
const char* kNewStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";
// Every sheet that AddSheet creates starts as this template, with empty sheetData.
const char* kNewSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheetData/></worksheet>)";

// Edits an XML part in place: parse, change, write back; false when it does not parse.
template <typename Edit>
bool EditPart(Package& pkg, const std::string& part, Edit edit) {
    std::string text, error;
    tinyxml2::XMLDocument doc;
    if (!pkg.Read(part, text, error) || !xml::Parse(doc, text)) return false;
    // When the edit reports no change, the part is left as it was, yet the call still counts as a
    // success.
    if (!edit(doc)) return true;
    pkg.Write(part, xml::Print(doc));
    return true;
}

}  // namespace

// From "xl/workbook.xml", "worksheets/s.xml" becomes "xl/worksheets/s.xml". The absolute
// "/xl/s.xml" becomes "xl/s.xml". "../../a" pops "xl", then finds nothing left to pop, so it
// returns empty.
std::string ResolvePartName(const std::string& source, const std::string& target) {
    if (target.empty()) return {};
    std::string joined;
    if (target[0] == '/') {
        joined = target.substr(1);
    } else {
        const size_t slash = source.rfind('/');
        joined = (slash == std::string::npos ? "" : source.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // The `<=` lets the last segment after the final slash be handled. Empty and "." segments are
    // dropped, so "a//./b" becomes "a/b".
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string seg = joined.substr(start, end - start);
        if (seg == "..") {
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::unique_ptr<WorkbookImpl> WorkbookImpl::FromFile(const std::string& path, std::string& error) {
    const size_t dot = path.rfind('.');
    // The extension is compared without regard to letter case, before anything is opened, so
    // "Book.XLS" is refused unread.
    if (dot != std::string::npos && strcasecmp(path.c_str() + dot, ".xls") == 0) {
        error = "the Excel 97-2003 format (.xls) is not read; save the workbook as .xlsx";
        return nullptr;
    }
    struct stat st;
    // S_ISREG also refuses directories and device files under the given path.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "the workbook file does not exist";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    // The size comes from seeking to the end. A failed seek or tell leaves the stream failed,
    // which is reported as unreadable rather than too large.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (!in || size > kMaxFileSize) {
        error = in ? "the workbook file is too large" : "the workbook file cannot be read";
        return nullptr;
    }
    in.seekg(0);
    std::vector<char> bytes(static_cast<size_t>(size));
    if (!in.read(bytes.data(), size)) {
        error = "the workbook file cannot be read";
        return nullptr;
    }
    static const unsigned char kOle[] = {0xD0, 0xCF, 0x11, 0xE0};
    // The first four bytes are compared with this signature before the package is parsed, so such
    // files get this message instead of a package error.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kOle, 4) == 0) {
        error = "the file is an Excel 97-2003 (.xls) or an encrypted workbook, which is not read; save it as .xlsx";
        return nullptr;
    }
    auto book = std::make_unique<WorkbookImpl>();
    // Any failure in Load or Init returns null with `error` set by that step. fullName is set only
    // on success.
    if (!book->m_pkg.Load(std::move(bytes), error) || !book->Init(error)) return nullptr;
    book->fullName = path;
    return book;
}

std::unique_ptr<WorkbookImpl> WorkbookImpl::New() {
    auto book = std::make_unique<WorkbookImpl>();
    book->m_pkg.Write("[Content_Types].xml", kNewContentTypes);
    book->m_pkg.Write("_rels/.rels", kNewRootRels);
    book->m_pkg.Write("xl/workbook.xml", kNewWorkbook);
    book->m_pkg.Write("xl/_rels/workbook.xml.rels", kNewWorkbookRels);
    book->m_pkg.Write("xl/styles.xml", kNewStyles);
    std::string error;
    // Init reads the parts just written, as for a file from disk, so m_workbookPart and m_relsPart
    // are set before AddSheet edits them.
    book->Init(error);
    book->AddSheet("Sheet1");
    return book;
}

// An empty `part` means the package root. `rels` is cleared first, so a failed call leaves it
// empty, and each target is resolved against `part`.
bool WorkbookImpl::ReadRels(const std::string& part, std::vector<Rel>& rels, std::string& error) {
    rels.clear();
    const std::string relsPart = RelsPartOf(part);
    std::string text;
    tinyxml2::XMLDocument doc;
    if (!m_pkg.Read(relsPart, text, error)) {
        error = "the relationships of " + (part.empty() ? std::string("the package") : part) + " cannot be read: " + error;
        return false;
    }
    if (!xml::Parse(doc, text)) {
        error = "the part " + relsPart + " is not well-formed XML (" + doc.ErrorStr() + ")";
        return false;
    }
    for (auto* r = xml::Child(doc.RootElement(), "Relationship"); r; r = xml::Next(r, "Relationship")) {
        const char* id = r->Attribute("Id");
        const char* type = r->Attribute("Type");
        const char* target = r->Attribute("Target");
        const char* mode = r->Attribute("TargetMode");
        // External targets (links to other files, web addresses) are never followed.
        if (!id || !type || !target || (mode && std::strcmp(mode, "External") == 0)) continue;
        // A target that leaves the package resolves to empty but is still kept; Init later reports
        // it as lying outside the package.
        rels.push_back({id, type, ResolvePartName(part, target)});
    }
    return true;
}

bool WorkbookImpl::Init(std::string& error) {
    std::vector<Rel> rels;
    // Only the first officeDocument relationship is taken.
    if (!ReadRels("", rels, error)) return false;
    for (const Rel& r : rels) {
        if (EndsWith(r.type, kRelOfficeDocument)) {
            m_workbookPart = r.target;
            break;
        }
    }
    if (m_workbookPart.empty()) {
        error = "the file is not a workbook (the package names no workbook part)";
        return false;
    }
    std::string text;
    if (!m_pkg.Read(m_workbookPart, text, error)) {
        error = "the file is not a workbook: " + error;
        return false;
    }
    if (!xml::Parse(m_workbookDoc, text) || !xml::Is(m_workbookDoc.RootElement(), "workbook")) {
        error = "the file is not a workbook: the part " + m_workbookPart + " is not a workbook" +
                (m_workbookDoc.Error() ? std::string(" (") + m_workbookDoc.ErrorStr() + ")" : std::string());
        return false;
    }
    // Swapping with an empty string frees the text buffer, because only the parsed document is
    // kept.
    std::string().swap(text);
    // m_relsPart is what AddSheet and RemoveCalcChain edit later.
    m_relsPart = RelsPartOf(m_workbookPart);
    // Without its relationships no sheet and no shared text of the workbook can be found.
    if (!ReadRels(m_workbookPart, rels, error)) return false;
    for (const Rel& r : rels) {
        if (EndsWith(r.type, kRelSharedStrings)) {
            // Every text cell may point into this table: a workbook without it reads wrong.
            std::string sst;
            if (!m_pkg.Read(r.target, sst, error) || !m_shared.Load(sst, error)) {
                error = "the shared strings (" + r.target + ") cannot be read: " + error;
                return false;
            }
        } else if (EndsWith(r.type, kRelCalcChain)) {
            m_calcChainPart = r.target;
        }
    }
    auto* root = m_workbookDoc.RootElement();
    // Worksheets by their position among the sheets; chart and dialog sheets are not worksheets.
    size_t position = 0, activeWorksheet = 0;
    size_t activeTab = 0;
    if (auto* view = xml::Child(xml::Child(root, "bookViews"), "workbookView")) {
        // A negative activeTab is clamped to 0.
        activeTab = static_cast<size_t>(std::max(0, view->IntAttribute("activeTab", 0)));
    }
    // `position` counts every sheet element, worksheets or not, just as activeTab counts every
    // tab.
    for (auto* s = xml::Child(xml::Child(root, "sheets"), "sheet"); s; s = xml::Next(s, "sheet"), ++position) {
        const char* nameAttr = s->Attribute("name");
        const char* rid = xml::Attr(s, "id", true);
        const std::string name = nameAttr ? nameAttr : "Sheet" + std::to_string(position + 1);
        const Rel* rel = nullptr;
        for (const Rel& r : rels) {
            if (rid && r.id == rid) {
                rel = &r;
                break;
            }
        }
        // A sheet whose relationship has another type gets no SheetImpl at all, while one with no
        // relationship is kept with a problem.
        if (rel && !EndsWith(rel->type, kRelWorksheet)) continue;
        // A listed sheet that cannot be found keeps its place, so that the others keep their
        // positions, and says why it cannot be read.
        std::string problem;
        if (!rel) problem = "the workbook lists it without a relationship to its part";
        else if (rel->target.empty()) problem = "its part lies outside the package";
        else if (!m_pkg.Has(rel->target)) problem = "the part " + rel->target + " is missing";
        // Tabs [chart, A, B] with activeTab 2 make B, at index 1, the active worksheet. If the
        // active tab is a chart, the continue skips this line and index 0 stays active.
        if (position == activeTab) activeWorksheet = m_sheets.size();
        m_sheets.push_back(std::make_unique<SheetImpl>(*this, name, rel ? rel->target : std::string(), problem));
    }
    m_activeTab = activeWorksheet;
    return true;
}

SheetImpl* WorkbookImpl::AddSheet(const std::string& name) {
    size_t n = 1;
    // The lowest free number is taken: with sheet1.xml and sheet2.xml present, the new part is
    // sheet3.xml with id "rIdSheet3".
    auto partName = [&] { return "xl/worksheets/sheet" + std::to_string(n) + ".xml"; };
    while (m_pkg.Has(partName())) ++n;
    const std::string part = partName();
    const std::string rid = "rIdSheet" + std::to_string(n);
    m_pkg.Write(part, kNewSheet);
    EditPart(m_pkg, m_relsPart, [&](tinyxml2::XMLDocument& doc) {
        auto* rel = doc.NewElement("Relationship");
        rel->SetAttribute("Id", rid.c_str());
        rel->SetAttribute("Type", kWorksheetRelType);
        // The leading slash makes the target absolute, so ResolvePartName gives the same part
        // wherever the relationships part lies.
        rel->SetAttribute("Target", ("/" + part).c_str());
        doc.RootElement()->InsertEndChild(rel);
        return true;
    });
    EditPart(m_pkg, "[Content_Types].xml", [&](tinyxml2::XMLDocument& doc) {
        auto* o = doc.NewElement("Override");
        o->SetAttribute("PartName", ("/" + part).c_str());
        o->SetAttribute("ContentType", kWorksheetType);
        doc.RootElement()->InsertEndChild(o);
        return true;
    });
    auto* root = m_workbookDoc.RootElement();
    auto* sheets = xml::Child(root, "sheets");
    // A missing sheets element is created with the root's prefix, so it sits in the same namespace
    // as its parent.
    if (!sheets) sheets = root->InsertEndChild(m_workbookDoc.NewElement((xml::Prefix(root) + "sheets").c_str()))->ToElement();
    int maxId = 0;
    // A missing sheetId reads as 0; ids 1 and 4 give the new sheet id 5.
    for (auto* s = xml::Child(sheets, "sheet"); s; s = xml::Next(s, "sheet")) maxId = std::max(maxId, s->IntAttribute("sheetId"));
    auto* s = m_workbookDoc.NewElement((xml::Prefix(root) + "sheet").c_str());
    s->SetAttribute("name", name.c_str());
    s->SetAttribute("sheetId", maxId + 1);
    s->SetAttribute("r:id", rid.c_str());
    sheets->InsertEndChild(s);
    // The workbook part is rewritten at once, so the package matches m_workbookDoc before the new
    // SheetImpl exists.
    m_pkg.Write(m_workbookPart, xml::Print(m_workbookDoc));
    m_sheets.push_back(std::make_unique<SheetImpl>(*this, name, part));
    return m_sheets.back().get();
}

// The sheet element is found through the relationship whose resolved target equals `part`. The
// first match is renamed and the workbook written back. The result is false when the relationships
// cannot be read or nothing matches.
bool WorkbookImpl::RenameSheet(const std::string& part, const std::string& name) {
    std::vector<Rel> rels;
    std::string error;
    if (!ReadRels(m_workbookPart, rels, error)) return false;
    auto* sheets = xml::Child(m_workbookDoc.RootElement(), "sheets");
    for (auto* s = xml::Child(sheets, "sheet"); s; s = xml::Next(s, "sheet")) {
        const char* rid = xml::Attr(s, "id", true);
        for (const Rel& r : rels) {
            if (rid && r.id == rid && r.target == part) {
                s->SetAttribute("name", name.c_str());
                m_pkg.Write(m_workbookPart, xml::Print(m_workbookDoc));
                return true;
            }
        }
    }
    return false;
}

// Removes the part, then each relationship resolving to it, then its content-type override; each
// EditPart writes only when its lambda deleted something.
void WorkbookImpl::RemoveCalcChain() {
    if (m_calcChainPart.empty() || !m_pkg.Has(m_calcChainPart)) return;
    const std::string part = m_calcChainPart;
    m_pkg.Remove(part);
    EditPart(m_pkg, m_relsPart, [&](tinyxml2::XMLDocument& doc) {
        bool changed = false;
        auto* root = doc.RootElement();
        for (auto* r = xml::Child(root, "Relationship"); r;) {
            // The next sibling is taken before DeleteChild frees `r`, so the walk can go on.
            auto* next = xml::Next(r, "Relationship");
            const char* type = r->Attribute("Type");
            const char* target = r->Attribute("Target");
            if (type && target && EndsWith(type, kRelCalcChain) && ResolvePartName(m_workbookPart, target) == part) {
                root->DeleteChild(r);
                changed = true;
            }
            r = next;
        }
        return changed;
    });
    EditPart(m_pkg, "[Content_Types].xml", [&](tinyxml2::XMLDocument& doc) {
        bool changed = false;
        auto* root = doc.RootElement();
        for (auto* o = xml::Child(root, "Override"); o;) {
            auto* next = xml::Next(o, "Override");
            const char* name = o->Attribute("PartName");
            // Override PartName values are absolute, hence the leading slash before comparing.
            if (name && ("/" + part) == name) {
                root->DeleteChild(o);
                changed = true;
            }
            o = next;
        }
        return changed;
    });
}

bool WorkbookImpl::SaveAs(const std::string& path, std::string& error) {
    for (const auto& sheet : m_sheets) {
        // Sheets without edits are not touched and keep their bytes in the package.
        if (!sheet->Dirty()) continue;
        const UsedRange u = sheet->GetUsedRange();
        // A single cell gives one name. Otherwise the last cell is at row+rows-1 and
        // column+columns-1, so a range starting at row 1, column 1 with 9 rows and 7 columns ends
        // at row 9, column 7.
        std::string dimension = CellName(u.row, u.column);
        if (u.rows > 1 || u.columns > 1) {
            dimension += ':';
            dimension += CellName(u.row + u.rows - 1, u.column + u.columns - 1);
        }
        SheetImpl* s = sheet.get();
        // The factory reads the sheet's current part and hands it to a SheetWriter; if the read
        // fails, it returns null with the reason in `why`. s and dimension are captured by value.
        m_pkg.WriteStreamed(s->Part(), [this, s, dimension](std::string& why) -> std::unique_ptr<PartWriter> {
            std::string original;
            if (!m_pkg.Read(s->Part(), original, why)) return nullptr;
            return std::make_unique<SheetWriter>(*s, std::move(original), dimension);
        });
    }
    // The spreadsheet rebuilds a missing calculation chain; a stale one makes it repair the file.
    if (m_formulaDropped) RemoveCalcChain();
    // Build streams the whole package to the descriptor that ReplaceFile supplies, and each failed
    // write fails the save with its reason.
    return ReplaceFile(
        path,
        [this](int fd, std::string& why) {
            return m_pkg.Build([fd](const char* data, size_t size) { return WriteAll(fd, data, size); }, why);
        },
        error);
}

}  // namespace excel
