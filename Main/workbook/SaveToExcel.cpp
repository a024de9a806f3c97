/*
 * Runs one workbook session through the excel wrapper. OpenExcel creates the application on first
 * use and opens the workbook; if that fails, a new empty workbook takes its place and m_standIn is
 * set. Sheet selection sets m_currentSheet, which the sheet readers and writers use. SaveAsExcel
 * and CloseExcel end the session. m_errorText carries the last failure text, and Office detection
 * reads a probe that tests can replace.
 */
#include "workbook/SaveToExcel.h"

namespace {

// A function-local static, so it exists on first use; when empty, a default OfficeProbe is used.
std::optional<CSaveToExcel::OfficeProbe>& ProbeOverride() {
    static std::optional<CSaveToExcel::OfficeProbe> probe;
    return probe;
}

CSaveToExcel::OfficeProbe CurrentProbe() {
    return ProbeOverride().value_or(CSaveToExcel::OfficeProbe{});
}

}  // namespace

void CSaveToExcel::SetOfficeProbeForTest(std::optional<OfficeProbe> probe) { ProbeOverride() = probe; }

CSaveToExcel::CSaveToExcel() = default;
CSaveToExcel::~CSaveToExcel() = default;

// 0 when Excel is found, and also when WPS is found too; 2 for WPS alone; 1 when unregistered or
// when neither is found.
int CSaveToExcel::CheckExcelInstalled() {
    const OfficeProbe probe = CurrentProbe();
    if (!IsOfficeRegistered()) return 1;
    if (probe.excel) return 0;
    return probe.wps ? 2 : 1;
}

bool CSaveToExcel::IsOfficeRegistered() { return CurrentProbe().registered; }

bool CSaveToExcel::OpenExcel(std::string path) {
    m_errorText.clear();
    m_workbookPath = path;
    // The limit is compared with the path's byte length.
    if (path.size() > kMaxWorkbookPath) {
        // Every job record carries the path so that the results find their way back; a cut
        // path would send them to another file.
        m_errorText = "The workbook path is longer than " + std::to_string(kMaxWorkbookPath) +
                      " bytes; move the workbook to a shorter path.";
        return false;
    }
    // The application is made once and kept across opens; m_workbooks points into it, so both are
    // cleared together in CloseExcel.
    if (!m_application) {
        m_application = std::make_unique<excel::Application>();
        m_workbooks = &m_application->GetWorkbooks();
    }
    // Alerts are off only around Open, so no dialog can block it.
    m_application->SetDisplayAlerts(false);
    const bool opened = m_workbooks->Open(path, 3, false);
    m_application->SetDisplayAlerts(true);
    m_workbook = m_application->ActiveWorkbook();
    m_standIn = false;
    // OpenExcel still returns true in this case. The failure shows in m_errorText, and m_standIn
    // makes SaveAsExcel refuse.
    if (!opened || !m_workbook) {
        m_errorText = m_workbooks->LastError();
        // Work on a new empty workbook, as the session always has one; it finds no rows.
        m_workbook = m_workbooks->Add();
        m_standIn = true;
    }
    return true;
}

bool CSaveToExcel::SaveAsExcel(std::string path) {
    if (!m_workbook) return false;
    if (m_standIn) {
        // The empty stand-in must never replace the user's file (or any other).
        if (m_errorText.empty()) m_errorText = "The workbook did not open.";
        return false;
    }
    m_application->SetDisplayAlerts(false);
    if (!m_workbook->SaveAs(path)) {
        m_errorText = m_workbook->LastError();
        return false;
    }
    m_application->SetDisplayAlerts(true);
    return true;
}

bool CSaveToExcel::CloseExcel() {
    // The workbook is closed before the application it belongs to is destroyed.
    if (m_workbook && m_workbooks) m_workbooks->Close(m_workbook);
    m_application.reset();
    m_workbooks = nullptr;
    m_workbook = nullptr;
    m_currentSheet = nullptr;
    m_standIn = false;
    return true;
}

bool CSaveToExcel::SetSheetName(std::string key, std::string name) {
    m_sheetNames[std::move(key)] = std::move(name);
    return true;
}

// The key must have been given a name through SetSheetName. The first sheet with exactly that name
// becomes current, and a null sheet ends the search with false.
bool CSaveToExcel::SelectSheet(std::string key) {
    if (!m_workbook) return false;
    auto it = m_sheetNames.find(key);
    if (it == m_sheetNames.end()) return false;
    const int32_t n = m_workbook->WorksheetCount();
    for (int32_t i = 1; i <= n; ++i) {
        excel::Worksheet* sheet = m_workbook->GetWorksheet(i);
        if (!sheet) return false;
        if (sheet->Name() == it->second) {
            m_currentSheet = sheet;
            return true;
        }
    }
    return false;
}

// A missing sheet leaves m_currentSheet as it was.
excel::Worksheet* CSaveToExcel::UseSheet(int32_t position) {
    excel::Worksheet* sheet = m_workbook ? m_workbook->GetWorksheet(position) : nullptr;
    if (sheet) m_currentSheet = sheet;
    return sheet;
}

// Character i is bit i, least significant bit first; for example, 5 becomes "10100000".
std::string ByteToBitString(int value) {
    std::string bits(8, '0');
    for (int i = 0; i < 8; ++i) {
        if (value & (1 << i)) bits[static_cast<size_t>(i)] = '1';
    }
    return bits;
}

std::string NormalizeWorkbookPath(const std::string& path) {
    std::string text = path;
    for (char& c : text) {
        if (c == '/') c = '\\';
    }
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t sep = text.find('\\', start);
        parts.push_back(text.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    if (parts.size() == 3 && parts[1].empty()) return parts[0] + "\\" + parts[2];
    return text;
}
