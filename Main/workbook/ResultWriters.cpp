// The result writers: a text per job record in the job sheet's result column.
#include "app/ErrorTextTable.h"
#include "app/LanguageTable.h"
#include "workbook/SaveToExcel.h"

#include <SFStreamConvert.h>

#include <cstring>
#include <optional>

using SF_SOFT_BASE::CSFStreamConvert;

namespace {

std::string ToUtf8(const std::wstring& text) {
    CSFStreamConvert convert(text.c_str(), 65001);
    return convert.GetMultiByteString();
}

std::wstring Translated(const wchar_t* key) { return TranslateText(key); }

// A success flag wins over whatever code the record holds.
template <typename Record>
std::wstring ResultText(const Record& record, const wchar_t* successKey, ResultCodeSet codes) {
    // The code is mapped to a row of ErrorTextTable within the job's code set, and that row's text
    // is translated.
    if (record.bSuccess) return Translated(successKey);
    return Translated(ErrorTextTable[ErrorCodeToTextRow(record.dwErrorCode, codes)]);
}

}  // namespace

// The position is the sheet's 1-based index. Record i goes under the title row, at the used
// range's first row + 1 + i; a used range starting at row 2 puts record 0 in row 3. A record whose
// text is nullopt leaves its cell untouched.
template <typename Text>
void CSaveToExcel::WriteColumn(int32_t position, int32_t column, size_t count, Text text) {
    excel::Worksheet* sheet = UseSheet(position);
    // A missing sheet returns quietly, without an error text.
    if (!sheet) return;
    if (!sheet->Error().empty()) {
        // Nothing is written into a sheet that could not be read; the caller says why.
        m_errorText = sheet->Error();
        return;
    }
    const int32_t first = sheet->GetUsedRange().row;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<std::string> value = text(i);
        if (value) sheet->SetValue(first + 1 + static_cast<int32_t>(i), column, *value);
    }
}

// Sheet 1, column 6.
void CSaveToExcel::WriteUpgradeResult(std::vector<std::shared_ptr<DEVICE_BATCHTEMPLATE>>& records) {
    WriteColumn(1, 6, records.size(), [&](size_t i) -> std::optional<std::string> {
        if (!records[i]) return std::nullopt;  // its row stays as it was
        return ToUtf8(ResultText(*records[i], L"Success", ResultCodeSet::Upgrade));
    });
}

void CSaveToExcel::WriteWhiteListResult(std::vector<DEVICE_ADDWHITETEMPLATE>& records) {
    WriteColumn(2, 17, records.size(),
                [&](size_t i) { return ToUtf8(ResultText(records[i], L"Setting Success", ResultCodeSet::Device)); });
}

void CSaveToExcel::WriteBlackListResult(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) {
    WriteColumn(3, 17, records.size(),
                [&](size_t i) { return ToUtf8(ResultText(records[i], L"Setting Success", ResultCodeSet::Device)); });
}

void CSaveToExcel::WriteModifyIPResult(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) {
    WriteColumn(4, 8, records.size(),
                [&](size_t i) { return ToUtf8(ResultText(records[i], L"Setting Success", ResultCodeSet::Device)); });
}

void CSaveToExcel::WriteModifyPwdResult(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    WriteColumn(5, 6, records.size(),
                [&](size_t i) { return ToUtf8(ResultText(records[i], L"Setting Success", ResultCodeSet::Device)); });
}

// Writes the new password itself into column 5 of sheet 5, not a result text. strnlen keeps the
// copy within the 64-byte field even when no terminator is present.
void CSaveToExcel::WriteCreatPwdResult(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    WriteColumn(5, 5, records.size(), [&](size_t i) {
        const DEVICE_MODIFYPWDTEMPLATE& r = records[i];
        return std::string(r.szNewPassword, strnlen(r.szNewPassword, sizeof r.szNewPassword));
    });
}

void CSaveToExcel::WriteEncodeResult(std::vector<DEVICE_CFGENCODETEMPLATE>& records, int rebootFlag) {
    // A rebootFlag of 0 appends the reboot-failed text, but only to partial-encode messages.
    const std::wstring suffix = rebootFlag == 0 ? Translated(L",Reboot failed") : std::wstring();
    WriteColumn(6, 7, records.size(), [&](size_t i) {
        const DEVICE_CFGENCODETEMPLATE& r = records[i];
        if (r.bSuccess || ErrorCodeToTextIndex(r.dwErrorCode) != kErrorRowPartialEncode)
            return ToUtf8(ResultText(r, L"Setting Success", ResultCodeSet::Encode));
        // Failed channels: hundreds count the compression writes, the rest the smart-encode writes.
        const uint32_t n = r.dwErrorCode & 0xFFFFFF;
        std::wstring text = Translated(L"Config compression error: ");
        text += std::to_wstring(n / 100);
        text += Translated(L", Config smart encode error: ");
        text += std::to_wstring(n % 100);
        text += suffix;
        return ToUtf8(text);
    });
}
