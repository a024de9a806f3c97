// The automation objects over the package classes.
#include "WorkbookImpl.h"
#include "excel.h"

#include <algorithm>

namespace excel {

std::string Worksheet::Name() const { return m_impl->Name(); }
void Worksheet::SetName(const std::string& name) { m_impl->SetName(name); }
UsedRange Worksheet::GetUsedRange() { return m_impl->GetUsedRange(); }
Value Worksheet::GetValue(int32_t row, int32_t column) { return m_impl->GetValue(row, column); }
bool Worksheet::SetValue(int32_t row, int32_t column, const std::string& text) {
    return m_impl->SetValue(row, column, text);
}

Workbook::Workbook(std::unique_ptr<WorkbookImpl> impl) : m_impl(std::move(impl)) {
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
        return false;
    }
    m_open.push_back(std::make_unique<Workbook>(std::move(impl)));
    m_active = m_open.back().get();
    return true;
}

Workbook* Workbooks::Add() {
    m_open.push_back(std::make_unique<Workbook>(WorkbookImpl::New()));
    m_active = m_open.back().get();
    return m_active;
}

void Workbooks::Close(Workbook* workbook) {
    if (m_active == workbook) m_active = nullptr;
    std::erase_if(m_open, [&](const auto& w) { return w.get() == workbook; });
}

}  // namespace excel
