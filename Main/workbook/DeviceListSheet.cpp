// The device list sheet: a title row and one device per row, on the active sheet.
#include "batch/FieldText.h"
#include "app/LanguageTable.h"
#include "workbook/SaveToExcel.h"

#include <SFStreamConvert.h>

#include <string>

namespace {

// Column order 1 to 9, which AppendDeviceRow's cells and ReadDeviceSheet's reads follow.
const wchar_t* const kTitles[] = {L"Type",   L"Model",           L"IP",          L"Port",   L"MAC",
                                  L"Serial No.", L"Version", L"Subnet Mask", L"Gateway"};

// The translation is converted to the narrow text that SetValue takes.
std::string TranslatedUtf8(const wchar_t* key) {
    SF_SOFT_BASE::CSFStreamConvert convert(TranslateText(key), 65001);
    return convert.GetMultiByteString();
}

}  // namespace

// Returns false only without a workbook. With no active sheet it writes nothing and still returns
// true. Otherwise that sheet becomes the one AppendDeviceRow writes to.
bool CSaveToExcel::WriteDeviceHeader() {
    if (!m_workbook) return false;
    excel::Worksheet* sheet = m_workbook->ActiveSheet();
    if (!sheet) return true;
    m_currentSheet = sheet;
    for (int32_t column = 1; column <= 9; ++column) sheet->SetValue(1, column, TranslatedUtf8(kTitles[column - 1]));
    sheet->AutoFitColumns(1, 9);
    return true;
}

bool CSaveToExcel::AppendDeviceRow(const DeviceDescription* device) {
    // A row is skipped, still with true, when no header set a current sheet or the device is null.
    if (!m_currentSheet || !device) return true;
    // Under the used range's last row. Counting its rows alone would land inside the list,
    // over its last device, when the range does not start in row 1.
    const excel::UsedRange used = m_currentSheet->GetUsedRange();
    // For example, a used range starting at row 3 with 4 rows covers rows 3 to 6, so the device
    // goes to row 7.
    const int32_t row = used.row + used.rows;
    const std::string cells[9] = {
        FieldText(device->szDeviceType), FieldText(device->szModel),    FieldText(device->szIP),
        std::to_string(device->nPort),    FieldText(device->szMac),      FieldText(device->szSerialNo),
        FieldText(device->szVersion),     FieldText(device->szSubnetMask), FieldText(device->szGateway),
    };
    for (int32_t column = 1; column <= 9; ++column) m_currentSheet->SetValue(row, column, cells[column - 1]);
    m_currentSheet->AutoFitColumns(1, 9);
    return true;
}

// The first used row is taken as the title row and skipped. For example, row 1 with 5 rows reads
// rows 2 to 5. Devices are appended to what the vector already holds.
void CSaveToExcel::ReadDeviceSheet(std::vector<DEVICE_LISTTEMPLATE>& devices) {
    if (!m_workbook) return;
    excel::Worksheet* sheet = m_workbook->ActiveSheet();
    if (!sheet) return;
    m_currentSheet = sheet;
    const excel::UsedRange used = sheet->GetUsedRange();
    const int32_t last = used.row + used.rows - 1;
    for (int32_t row = used.row + 1; row <= last; ++row) {
        DEVICE_LISTTEMPLATE element{};
        DeviceDescription& d = element.device;
        CopyTextLimited(d.szDeviceType, 31, sheet->GetValue(row, 1).ToText());
        CopyTextLimited(d.szModel, 31, sheet->GetValue(row, 2).ToText());
        CopyTextLimited(d.szIP, 15, sheet->GetValue(row, 3).ToText());
        d.nPort = sheet->GetValue(row, 4).ToInt();
        CopyTextLimited(d.szMac, 39, sheet->GetValue(row, 5).ToText());
        CopyTextLimited(d.szSerialNo, 47, sheet->GetValue(row, 6).ToText());
        CopyTextLimited(d.szVersion, 127, sheet->GetValue(row, 7).ToText());
        CopyTextLimited(d.szSubnetMask, 63, sheet->GetValue(row, 8).ToText());
        CopyTextLimited(d.szGateway, 63, sheet->GetValue(row, 9).ToText());
        devices.push_back(element);
    }
}
