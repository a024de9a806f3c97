// The password jobs: change every row's user password on its device, or make a new random
// password for every row (no device is contacted) to be written into the workbook.
// Passwords are never logged: the only place they go is the device and the row's cell.
#include "batch/DeviceLogin.h"
#include "batch/JobChecks.h"
#include "batch/PasswordMaker.h"
#include "batch/UpgradeLogicPost.h"

#include <SFStreamConvert.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr int32_t kUserWaitMs = 1000;

// Code units the text takes in UTF-16, which is how devices count a password's length.
size_t Utf16Length(const wchar_t* text) {
    size_t units = 0;
    for (; *text; ++text) units += static_cast<uint32_t>(*text) > 0xFFFF ? 2 : 1;
    return units;
}

std::unique_ptr<ONET_USER_LIST> NewUserList() {
    std::unique_ptr<ONET_USER_LIST> list(new (std::nothrow) ONET_USER_LIST());
    if (!list) return list;
    list->dwSize = sizeof(ONET_USER_LIST);
    for (ONET_USER_RIGHT& e : list->rights) e.dwSize = sizeof e;
    for (ONET_USER_GROUP& e : list->groups) e.dwSize = sizeof e;
    for (ONET_USER_ENTRY& e : list->users) e.dwSize = sizeof e;
    for (ONET_USER_GROUP_EX& e : list->groupsEx) e.dwSize = sizeof e;
    return list;
}

template <size_t N>
void PutText(char (&field)[N], const char* text, size_t max) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min({strlen(text), max, N - 1}));
}

void ChangePassword(DEVICE_MODIFYPWDTEMPLATE& row) {
    const std::string newPassword(row.szNewPassword, strnlen(row.szNewPassword, sizeof row.szNewPassword));
    {
        SF_SOFT_BASE::CSFStreamConvert convert(newPassword.c_str(), 0);
        const wchar_t* wide = convert.GetWideChar();
        if (!wide || !CheckPasswordChars(wide, std::wcslen(wide))) {
            row.bSuccess = 0;
            row.dwErrorCode = kErrPasswordCharacters;
            return;
        }
        const size_t units = Utf16Length(wide);
        if (units > 32 || units < 8) {
            row.bSuccess = 0;
            row.dwErrorCode = kErrPasswordLength;
            return;
        }
    }
    const uint32_t login = LoginRow(row);
    if (!login) {
        row.bSuccess = 0;
        row.dwErrorCode = ONET_GetLastError();
        return;
    }
    std::unique_ptr<ONET_USER_LIST> list = NewUserList();
    if (!list) {
        row.bSuccess = 0;
        row.dwErrorCode = kErrNoResources;
        ONET_Logout(login);
        return;
    }
    if (!ONET_QueryUserList(login, list.get(), nullptr, kUserWaitMs)) {
        row.bSuccess = 0;
        row.dwErrorCode = ONET_GetLastError();
        ONET_Logout(login);
        return;
    }
    const std::string user(row.szUserName, strnlen(row.szUserName, sizeof row.szUserName));
    const uint32_t count = std::min<uint32_t>(list->dwUserCount, ONET_MAX_USERS);
    for (uint32_t i = 0; i < count; ++i) {
        const ONET_USER_ENTRY& entry = list->users[i];
        if (std::string(entry.szName, strnlen(entry.szName, sizeof entry.szName)) != user) continue;
        auto oldEntry = std::make_unique<ONET_USER_ENTRY>(entry);
        auto newEntry = std::make_unique<ONET_USER_ENTRY>(entry);
        const std::string password(row.szPassword, strnlen(row.szPassword, sizeof row.szPassword));
        PutText(oldEntry->szPassword, password.c_str(), 15);
        PutText(newEntry->szPassword, newPassword.c_str(), sizeof newEntry->szPassword - 1);
        if (ONET_OperateUser(login, ONET_USER_OP_MODIFY_PASSWORD, newEntry.get(), oldEntry.get(), nullptr,
                             kUserWaitMs)) {
            row.bSuccess = 1;
            row.dwErrorCode = 0;
        } else {
            row.bSuccess = 0;
            row.dwErrorCode = ONET_GetLastError();
        }
        // The copies held the passwords: they do not outlive the call in readable memory.
        explicit_bzero(oldEntry->szPassword, sizeof oldEntry->szPassword);
        explicit_bzero(newEntry->szPassword, sizeof newEntry->szPassword);
        break;
    }
    // A user the device does not list leaves the row as it was.
    ONET_Logout(login);
}

}  // namespace

void CUpgradeLogic::Task_StartModifyPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) {
    for (DEVICE_MODIFYPWDTEMPLATE& row : records) {
        if (MarkedByReader(row)) continue;
        ChangePassword(row);
    }
    PostResult(&CUpgradeUILogic::Task_StartModifyPwd_Ret, "CUpgradeLogic::Task_StartModifyPwd",
               "&CUpgradeUILogic::Task_StartModifyPwd_Ret", records);
}

void CUpgradeLogic::Task_StartCreatPwd(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records, int32_t length,
                                       int32_t upper, int32_t lower, int32_t special, int32_t digit) {
    const PasswordClasses classes{upper != 0, lower != 0, special != 0, digit != 0};
    for (DEVICE_MODIFYPWDTEMPLATE& row : records) {
        std::string password = MakePassword(length, classes);
        // A length or choice the job cannot serve leaves the row's cell as it was.
        if (password.empty()) continue;
        // The apostrophe keeps the cell a text cell when written back, whatever it looks like.
        std::memset(row.szNewPassword, 0, sizeof row.szNewPassword);
        std::snprintf(row.szNewPassword, sizeof row.szNewPassword, "'%s", password.c_str());
        explicit_bzero(password.data(), password.size());
    }
    PostResult(&CUpgradeUILogic::Task_StartCreatPwd_Ret, "CUpgradeLogic::Task_StartCreatPwd",
               "&CUpgradeUILogic::Task_StartCreatPwd_Ret", records);
}
