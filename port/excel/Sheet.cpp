#include "Sheet.h"

#include "WorkbookImpl.h"

#include <charconv>
#include <cstring>

namespace excel {

namespace {

// "AB12" → (12, 28); false when the reference is not a cell within the sheet's limits.
bool ParseRef(const char* ref, int32_t& row, int32_t& column) {
    int32_t col = 0;
    const char* p = ref;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        col = col * 26 + (*p - 'A' + 1);
        if (col > SheetImpl::kMaxColumn) return false;
    }
    if (p == ref) return false;
    int32_t r = 0;
    const char* end = p + std::strlen(p);
    auto [last, ec] = std::from_chars(p, end, r);
    if (ec != std::errc() || last != end || r < 1 || r > SheetImpl::kMaxRow) return false;
    row = r;
    column = col;
    return true;
}

std::string ColumnName(int32_t column) {
    std::string name;
    for (; column > 0; column = (column - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
    return name;
}

std::string CellName(int32_t row, int32_t column) { return ColumnName(column) + std::to_string(row); }

bool ParseNumber(const char* text, double& out) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    auto [last, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && last == end;
}

}  // namespace

SheetImpl::SheetImpl(WorkbookImpl& book, std::string name, std::string part)
    : m_book(book), m_name(std::move(name)), m_part(std::move(part)) {}

void SheetImpl::SetName(const std::string& name) {
    if (m_book.RenameSheet(m_part, name)) m_name = name;
}

bool SheetImpl::Load() {
    if (m_loaded) return m_valid;
    m_loaded = true;
    auto text = m_book.ReadPart(m_part);
    if (!text || !xml::Parse(m_doc, *text) || !xml::Is(m_doc.RootElement(), "worksheet")) {
        m_doc.Clear();
        return false;
    }
    m_valid = true;
    auto* data = xml::Child(m_doc.RootElement(), "sheetData");
    int32_t rowNumber = 0;
    for (auto* rowEl = xml::Child(data, "row"); rowEl; rowEl = xml::Next(rowEl, "row")) {
        // Rows and cells without a reference follow the one before.
        int32_t r = rowNumber + 1;
        if (const char* ra = rowEl->Attribute("r")) {
            const char* end = ra + std::strlen(ra);
            auto [last, ec] = std::from_chars(ra, end, r);
            if (ec != std::errc() || last != end) continue;
        }
        if (r < 1 || r > kMaxRow) continue;
        rowNumber = r;
        auto [it, fresh] = m_rows.try_emplace(r);
        if (!fresh) continue;  // a row given twice: the first counts
        Row& row = it->second;
        row.el = rowEl;
        int32_t col = 0;
        for (auto* c = xml::Child(rowEl, "c"); c; c = xml::Next(c, "c")) {
            int32_t cr = r, cc = col + 1;
            if (const char* ref = c->Attribute("r")) {
                if (!ParseRef(ref, cr, cc) || cr != r) continue;
            }
            if (cc > kMaxColumn) continue;
            col = cc;
            auto [cit, cfresh] = row.cells.try_emplace(cc);
            if (!cfresh) continue;
            Cell& cell = cit->second;
            cell.el = c;
            cell.value = Decode(c);
            const char* s = c->Attribute("s");
            cell.counts = !cell.value.IsEmpty() || xml::Child(c, "f") || (s && std::strcmp(s, "0") != 0);
        }
    }
    return true;
}

Value SheetImpl::Decode(tinyxml2::XMLElement* c) const {
    const char* t = c->Attribute("t");
    const std::string type = t ? t : "n";
    if (type == "inlineStr") {
        auto* is = xml::Child(c, "is");
        if (!is) return {};
        if (auto* te = xml::Child(is, "t")) return Value::Text(xml::Text(te));
        std::string text;
        for (auto* r = xml::Child(is, "r"); r; r = xml::Next(r, "r")) text += xml::Text(xml::Child(r, "t"));
        return Value::Text(text);
    }
    auto* v = xml::Child(c, "v");
    if (!v) return {};
    const std::string raw = xml::Text(v);
    if (type == "s") {
        size_t index = 0;
        auto [last, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), index);
        if (ec != std::errc() || last != raw.data() + raw.size()) return {};
        const std::string* s = m_book.SharedString(index);
        return s ? Value::Text(*s) : Value();
    }
    if (type == "str" || type == "d") return Value::Text(raw);
    if (type == "b") return Value::Boolean(raw == "1" || raw == "true");
    if (type == "e") return Value::Error(raw);
    double number = 0;
    return ParseNumber(raw.c_str(), number) ? Value::Number(number) : Value();
}

UsedRange SheetImpl::GetUsedRange() {
    UsedRange range;
    if (!Load()) return range;
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    for (const auto& [r, row] : m_rows) {
        for (const auto& [c, cell] : row.cells) {
            if (!cell.counts) continue;
            if (!top) {
                top = r;
                left = right = c;
            }
            bottom = r;
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    if (!top) return range;
    range.row = top;
    range.column = left;
    range.rows = bottom - top + 1;
    range.columns = right - left + 1;
    return range;
}

Value SheetImpl::GetValue(int32_t row, int32_t column) {
    if (!Load()) return {};
    auto it = m_rows.find(row);
    if (it == m_rows.end()) return {};
    auto cit = it->second.cells.find(column);
    return cit == it->second.cells.end() ? Value() : cit->second.value;
}

tinyxml2::XMLElement* SheetImpl::SheetData() {
    auto* root = m_doc.RootElement();
    if (auto* data = xml::Child(root, "sheetData")) return data;
    // Elements that precede the cell table in a worksheet.
    tinyxml2::XMLElement* after = nullptr;
    for (auto* el = root->FirstChildElement(); el; el = el->NextSiblingElement()) {
        for (const char* name : {"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols"})
            if (xml::Is(el, name)) after = el;
    }
    auto* data = m_doc.NewElement((xml::Prefix(root) + "sheetData").c_str());
    return after ? root->InsertAfterChild(after, data)->ToElement() : root->InsertFirstChild(data)->ToElement();
}

SheetImpl::Row& SheetImpl::RowFor(int32_t row) {
    auto it = m_rows.lower_bound(row);
    if (it != m_rows.end() && it->first == row) {
        it->second.el->SetAttribute("r", row);
        // The span hint may no longer cover the row's cells; it is optional.
        it->second.el->DeleteAttribute("spans");
        return it->second;
    }
    auto* data = SheetData();
    auto* el = m_doc.NewElement((xml::Prefix(data) + "row").c_str());
    el->SetAttribute("r", row);
    if (it == m_rows.begin()) data->InsertFirstChild(el);
    else data->InsertAfterChild(std::prev(it)->second.el, el);
    Row& r = m_rows[row];
    r.el = el;
    return r;
}

SheetImpl::Cell& SheetImpl::CellFor(Row& r, int32_t row, int32_t column) {
    auto it = r.cells.lower_bound(column);
    if (it != r.cells.end() && it->first == column) return it->second;
    auto* el = m_doc.NewElement((xml::Prefix(r.el) + "c").c_str());
    if (it == r.cells.begin()) r.el->InsertFirstChild(el);
    else r.el->InsertAfterChild(std::prev(it)->second.el, el);
    el->SetAttribute("r", CellName(row, column).c_str());
    Cell& cell = r.cells[column];
    cell.el = el;
    return cell;
}

void SheetImpl::DropFormula(tinyxml2::XMLElement* c) {
    auto* f = xml::Child(c, "f");
    if (!f) return;
    m_book.NoteFormulaDropped();
    const char* t = f->Attribute("t");
    const char* si = f->Attribute("si");
    const bool sharedMaster = t && std::strcmp(t, "shared") == 0 && si && f->Attribute("ref");
    const std::string group = si ? si : "";
    c->DeleteChild(f);
    if (!sharedMaster) return;
    // The other cells of a shared formula only point at the master's text: without it they
    // keep their last values as plain values.
    for (auto& [rn, row] : m_rows) {
        for (auto& [cn, cell] : row.cells) {
            auto* other = xml::Child(cell.el, "f");
            const char* ot = other ? other->Attribute("t") : nullptr;
            const char* osi = other ? other->Attribute("si") : nullptr;
            if (ot && osi && std::strcmp(ot, "shared") == 0 && group == osi) cell.el->DeleteChild(other);
        }
    }
}

bool SheetImpl::SetValue(int32_t row, int32_t column, const std::string& input) {
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn || !Load()) return false;
    // As typed into the spreadsheet: a leading apostrophe keeps what follows as text.
    const std::string text = (!input.empty() && input[0] == '\'') ? input.substr(1) : input;
    Row& r = RowFor(row);
    for (auto& [cn, cell] : r.cells) cell.el->SetAttribute("r", CellName(row, cn).c_str());
    Cell& cell = CellFor(r, row, column);
    tinyxml2::XMLElement* c = cell.el;
    DropFormula(c);
    for (const char* name : {"v", "is"}) {
        while (auto* old = xml::Child(c, name)) c->DeleteChild(old);
    }
    for (const char* attr : {"t", "cm", "vm"}) c->DeleteAttribute(attr);
    const std::string prefix = xml::Prefix(c);
    if (text.empty()) {
        cell.value = Value();
    } else {
        c->SetAttribute("t", "inlineStr");
        auto* is = m_doc.NewElement((prefix + "is").c_str());
        auto* t = m_doc.NewElement((prefix + "t").c_str());
        if (text.front() == ' ' || text.back() == ' ' || text.find_first_of("\t\n") != std::string::npos)
            t->SetAttribute("xml:space", "preserve");
        t->SetText(text.c_str());
        is->InsertEndChild(t);
        c->InsertEndChild(is);
        cell.value = Value::Text(text);
    }
    const char* s = c->Attribute("s");
    cell.counts = !cell.value.IsEmpty() || (s && std::strcmp(s, "0") != 0);
    m_dirty = true;
    UpdateDimension();
    return true;
}

void SheetImpl::UpdateDimension() {
    auto* dim = xml::Child(m_doc.RootElement(), "dimension");
    if (!dim) return;
    const UsedRange u = GetUsedRange();
    std::string ref = CellName(u.row, u.column);
    if (u.rows > 1 || u.columns > 1) {
        ref += ':';
        ref += CellName(u.row + u.rows - 1, u.column + u.columns - 1);
    }
    dim->SetAttribute("ref", ref.c_str());
}

}  // namespace excel
