// The sheet readers: one job record per row of the job's worksheet.
#include "batch/FieldText.h"
#include "workbook/SaveToExcel.h"

#include <cstring>

namespace {

// The login part that every sheet but the first checks: user name and password lengths, the
// password's code standing when both are too long.
template <typename Record>
void CheckLogin(Record& r, const std::string& user, const std::string& password, size_t passwordMax) {
    if (user.size() > 15) {
        r.bSuccess = 0;
        r.dwErrorCode = kErrUserNameTooLong;
    }
    if (password.size() > passwordMax) {
        r.bSuccess = 0;
        r.dwErrorCode = kErrPasswordTooLong;
    }
}

template <typename Record>
void ReadLogin(excel::Worksheet& sheet, int32_t row, Record& r) {
    CopyText(r.szDeviceIP, sheet.GetValue(row, 1).ToText());
    r.nPort = sheet.GetValue(row, 2).ToInt();
    CopyText(r.szUserName, sheet.GetValue(row, 3).ToText());
    CopyText(r.szPassword, sheet.GetValue(row, 4).ToText());
}

}  // namespace

template <typename Record, typename Fill>
void CSaveToExcel::ReadRows(int32_t position, std::vector<Record>& records, Fill fill) {
    excel::Worksheet* sheet = UseSheet(position);
    if (!sheet || m_workbookPath.size() > kMaxWorkbookPath) return;
    if (!sheet->Error().empty()) {
        // Not a sheet without devices: the page says which sheet and why.
        m_errorText = sheet->Error();
        return;
    }
    const excel::UsedRange used = sheet->GetUsedRange();
    // The rows after the title row down to the used range's last row; record i belongs to
    // row first + 1 + i, where the result writers put its result.
    const int32_t last = used.row + used.rows - 1;
    for (int32_t row = used.row + 1; row <= last; ++row) {
        Record r{};
        fill(*sheet, row, r);
        CopyText(r.szExcelPath, m_workbookPath);
        records.push_back(r);
    }
}

void CSaveToExcel::ReadUpgradeSheet(std::vector<DEVICE_BATCHTEMPLATE>& records) {
    ReadRows(1, records, [](excel::Worksheet& sheet, int32_t row, DEVICE_BATCHTEMPLATE& r) {
        ReadLogin(sheet, row, r);
        CopyText(r.szFirmwarePath, sheet.GetValue(row, 5).ToText());
    });
}

namespace {

template <typename Record>
void ReadFilterRow(excel::Worksheet& sheet, int32_t row, Record& r) {
    ReadLogin(sheet, row, r);
    for (int32_t i = 0; i < 12; ++i) CopyText(r.szRangeIP[i], sheet.GetValue(row, 5 + i).ToText());
    CheckLogin(r, sheet.GetValue(row, 3).ToText(), sheet.GetValue(row, 4).ToText(), 15);
}

}  // namespace

void CSaveToExcel::ReadWhiteListSheet(std::vector<DEVICE_ADDWHITETEMPLATE>& records) {
    ReadRows(2, records, ReadFilterRow<DEVICE_ADDWHITETEMPLATE>);
}

void CSaveToExcel::ReadBlackListSheet(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) {
    ReadRows(3, records, ReadFilterRow<DEVICE_ADDBLACKTEMPLATE>);
}

void CSaveToExcel::ReadModifyIPSheet(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) {
    ReadRows(4, records, [](excel::Worksheet& sheet, int32_t row, DEVICE_IPMODIFYTEMPLATE& r) {
        ReadLogin(sheet, row, r);
        CopyText(r.szNewIP, sheet.GetValue(row, 5).ToText());
        CopyText(r.szNewMask, sheet.GetValue(row, 6).ToText());
        CopyText(r.szNewGateway, sheet.GetValue(row, 7).ToText());
        CheckLogin(r, sheet.GetValue(row, 3).ToText(), sheet.GetValue(row, 4).ToText(), 15);
    });
}

void CSaveToExcel::ReadPasswordSheet(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    ReadRows(5, records, [](excel::Worksheet& sheet, int32_t row, DEVICE_MODIFYPWDTEMPLATE& r) {
        ReadLogin(sheet, row, r);
        CopyText(r.szNewPassword, sheet.GetValue(row, 5).ToText());
        // The record keeps 15 bytes of the login password: a longer one is reported rather
        // than cut, since the job would log in with a wrong password.
        CheckLogin(r, sheet.GetValue(row, 3).ToText(), sheet.GetValue(row, 4).ToText(), 15);
    });
}

void CSaveToExcel::ReadEncodeSheet(std::vector<DEVICE_CFGENCODETEMPLATE>& records) {
    ReadRows(6, records, [](excel::Worksheet& sheet, int32_t row, DEVICE_CFGENCODETEMPLATE& r) {
        ReadLogin(sheet, row, r);
        CopyText(r.szCompression, sheet.GetValue(row, 5).ToText());
        const excel::Value cell = sheet.GetValue(row, 6);
        std::string text = cell.ToText();
        if (text.size() > 254) text.resize(254);
        if (text == "false" || text == "true") r.nSmartEncode = cell.ToBool() ? kSmartEncodeOn : kSmartEncodeOff;
        else if (text.empty()) r.nSmartEncode = kSmartEncodeEmpty;
        else r.nSmartEncode = kSmartEncodeInvalid;
        CheckLogin(r, sheet.GetValue(row, 3).ToText(), sheet.GetValue(row, 4).ToText(), 15);
    });
}
