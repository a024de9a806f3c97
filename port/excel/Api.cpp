// The automation objects over the package classes.
#include "WorkbookImpl.h"
#include "excel.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace excel {

std::string Worksheet::Name() const { return m_impl->Name(); }
const std::string& Worksheet::Error() { return m_impl->Error(); }
void Worksheet::SetName(const std::string& name) { m_impl->SetName(name); }
UsedRange Worksheet::GetUsedRange() { return m_impl->GetUsedRange(); }
Value Worksheet::GetValue(int32_t row, int32_t column) { return m_impl->GetValue(row, column); }
bool Worksheet::SetValue(int32_t row, int32_t column, const std::string& text) {
    return m_impl->SetValue(row, column, text);
}

bool Worksheet::AutoFitColumns(int32_t first, int32_t last) { return m_impl->AutoFitColumns(first, last); }

double Worksheet::ColumnWidth(int32_t column) {
    const auto& widths = m_impl->ColumnWidths();
    const auto it = widths.find(column);
    return it == widths.end() ? 0 : it->second;
}

Workbook::Workbook(std::unique_ptr<WorkbookImpl> impl, const Workbooks* owner)
    : m_impl(std::move(impl)), m_owner(owner) {
    for (size_t i = 0; i < m_impl->SheetCount(); ++i) m_sheets.push_back(std::make_unique<Worksheet>(m_impl->Sheet(i)));
}

Workbook::~Workbook() = default;

int32_t Workbook::WorksheetCount() const { return static_cast<int32_t>(m_sheets.size()); }

Worksheet* Workbook::GetWorksheet(int32_t position) {
    if (position < 1 || position > WorksheetCount()) return nullptr;
    return m_sheets[static_cast<size_t>(position - 1)].get();
}

Worksheet* Workbook::ActiveSheet() {
    return m_sheets.empty() ? nullptr : m_sheets[std::min(m_impl->ActiveIndex(), m_sheets.size() - 1)].get();
}

Worksheet* Workbook::AddWorksheet(const std::string& name) {
    SheetImpl* sheet = m_impl->AddSheet(name);
    m_sheets.push_back(std::make_unique<Worksheet>(sheet));
    return m_sheets.back().get();
}

bool Workbook::SaveAs(const std::string& path) {
    m_lastError.clear();
    if (m_impl->fullName.empty() && m_owner) {
        // A new workbook standing in for one that did not open must never replace that file.
        const std::string failed = m_owner->FailedToOpen(path);
        if (!failed.empty()) {
            m_lastError = "the workbook file did not open (" + failed + "); a new workbook is not saved over it";
            return false;
        }
    }
    return m_impl->SaveAs(path, m_lastError);
}

const std::string& Workbook::FullName() const { return m_impl->fullName; }
const std::string& Workbook::LastError() const { return m_lastError; }

bool Workbooks::Open(const std::string& path, int32_t, bool) {
    m_lastError.clear();
    auto impl = WorkbookImpl::FromFile(path, m_lastError);
    if (!impl) {
        // As the spreadsheet does: a file that does not open leaves no active workbook.
        m_active = nullptr;
        FailedFile failed;
        std::error_code ec;
        failed.path = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec).string();
        struct stat st;
        if (stat(path.c_str(), &st) == 0) {
            failed.existed = true;
            failed.device = st.st_dev;
            failed.inode = st.st_ino;
        }
        failed.reason = m_lastError;
        m_failed.push_back(std::move(failed));
        return false;
    }
    m_open.push_back(std::make_unique<Workbook>(std::move(impl), this));
    m_active = m_open.back().get();
    return true;
}

Workbook* Workbooks::Add() {
    m_open.push_back(std::make_unique<Workbook>(WorkbookImpl::New(), this));
    m_active = m_open.back().get();
    return m_active;
}

std::string Workbooks::FailedToOpen(const std::string& path) const {
    std::error_code ec;
    const std::string canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec).string();
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    for (const FailedFile& f : m_failed) {
        if ((!canonical.empty() && canonical == f.path) ||
            (exists && f.existed && f.device == st.st_dev && f.inode == st.st_ino))
            return f.reason;
    }
    return {};
}

void Workbooks::Close(Workbook* workbook) {
    if (m_active == workbook) m_active = nullptr;
    std::erase_if(m_open, [&](const auto& w) { return w.get() == workbook; });
}

}  // namespace excel
