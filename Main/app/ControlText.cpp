/*
 * Puts UTF-8 or integer text into edit and list controls, each after a null check on the control,
 * and builds skin image paths under the application folder.
 */
#include "app/ControlText.h"

#include "app/TextUtils.h"

#include "controls/SFControlFactory.h"
#include <SFStreamConvert.h>

#include <cstring>

namespace {
// The limit is counted in UTF-8 bytes before conversion: a 64-byte text is set, a 65-byte text is
// dropped.
constexpr size_t kMaxEditUtf8Bytes = 64;

std::wstring FromUtf8(const char* utf8) {
    // A null input converts as an empty string, and a null conversion result gives an empty
    // string, so a list cell is blanked rather than left unset.
    SF_SOFT_BASE::CSFStreamConvert convert(utf8 != nullptr ? utf8 : "", 65001);
    const wchar_t* wide = convert.GetWideChar();
    return wide != nullptr ? std::wstring(wide) : std::wstring();
}
}  // namespace

void SetCtrlTextUtf8(CSFEditCtrl* edit, const char* utf8) {
    if (edit == nullptr || utf8 == nullptr || std::strlen(utf8) > kMaxEditUtf8Bytes) return;
    edit->SetWindowTextW(FromUtf8(utf8).c_str());
}

void SetListItemTextUtf8(CSFListCtrl* list, int row, int column, const char* utf8) {
    if (list == nullptr) return;
    list->SetItemText(row, column, FromUtf8(utf8).c_str());
}

void SetListItemText(CSFListCtrl* list, int row, int column, const wchar_t* text) {
    if (list == nullptr) return;
    list->SetItemText(row, column, text);
}

void SetCtrlInt(CSFEditCtrl* edit, int value) {
    if (edit == nullptr) return;
    // 64 wide characters is far more than any int needs in decimal.
    wchar_t text[64] = {};
    FormatInt(value, text);
    edit->SetWindowTextW(text);
}

void SetListItemInt(CSFListCtrl* list, int row, int column, int value) {
    if (list == nullptr) return;
    wchar_t text[64] = {};
    FormatInt(value, text);
    list->SetItemText(row, column, text);
}

std::wstring GetSkinFilePath(const wchar_t* name) {
    // No separator is added between "/Skin" and the name, so the name must bring its own; a null
    // name gives the folder path alone.
    return SFGetAppDir() + L"/Skin" + (name != nullptr ? name : L"");
}
