/*
 * Changes each row's user password on its device. ChangePassword first checks the new password
 * locally: its characters must pass and its length must be 8 to 32 UTF-16 units. Only then does it
 * open a session and fetch the user list. It finds the entry whose name equals the row's user and
 * asks the device to modify the password, passing one copy of the entry with the new password and
 * one with the old. Run handles the rows one after another and skips those the reader marked.
 */
#include "batch/jobs/PasswordChangeJob.h"

#include "batch/DeviceSession.h"
#include "batch/JobChecks.h"

#include <SFStreamConvert.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// Time limit in milliseconds for both the user-list query and the password change.
constexpr int32_t kUserWaitMs = 1000;

// Code units the text takes in UTF-16, which is how devices count a password's length.
size_t Utf16Length(const wchar_t* text) {
    size_t units = 0;
    // A code point above 0xFFFF needs a surrogate pair and counts twice, so 8 characters including
    // one such code point count as 9 units.
    for (; *text; ++text) units += static_cast<uint32_t>(*text) > 0xFFFF ? 2 : 1;
    return units;
}

// Sets the size field of the list and of every entry in its four arrays before the query fills
// them. A failed allocation returns the null pointer as is.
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

// Copies min(strlen, max, N - 1) characters into a cleared field, so the field always ends in a
// null.
template <size_t N>
void PutText(char (&field)[N], const char* text, size_t max) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min({strlen(text), max, N - 1}));
}

}  // namespace

void CPasswordChangeJob::ChangePassword(DEVICE_MODIFYPWDTEMPLATE& row) {
    const std::string newPassword(row.szNewPassword, strnlen(row.szNewPassword, sizeof row.szNewPassword));
    {
        // The converter exists only inside this block, so it is destroyed before the device is
        // contacted.
        SF_SOFT_BASE::CSFStreamConvert convert(newPassword.c_str(), 0);
        const wchar_t* wide = convert.GetWideChar();
        if (!wide || !CheckPasswordChars(wide, std::wcslen(wide))) {
            row.bSuccess = 0;
            row.dwErrorCode = kErrPasswordCharacters;
            return;
        }
        const size_t units = Utf16Length(wide);
        // A new password of 8 to 32 units passes; one of 7 or 33 units gives kErrPasswordLength.
        if (units > 32 || units < 8) {
            row.bSuccess = 0;
            row.dwErrorCode = kErrPasswordLength;
            return;
        }
    }
    const CDeviceSession session = CDeviceSession::OpenFor(row);
    if (!session) return;
    const uint32_t login = session.Handle();
    std::unique_ptr<ONET_USER_LIST> list = NewUserList();
    if (!list) {
        row.bSuccess = 0;
        row.dwErrorCode = kErrNoResources;
        return;
    }
    if (!ONET_QueryUserList(login, list.get(), nullptr, kUserWaitMs)) {
        row.bSuccess = 0;
        row.dwErrorCode = ONET_GetLastError();
        return;
    }
    const std::string user(row.szUserName, strnlen(row.szUserName, sizeof row.szUserName));
    // Capping the reported count at ONET_MAX_USERS keeps the loop inside the users array.
    const uint32_t count = std::min<uint32_t>(list->dwUserCount, ONET_MAX_USERS);
    for (uint32_t i = 0; i < count; ++i) {
        const ONET_USER_ENTRY& entry = list->users[i];
        // Names are compared byte for byte over their stored length, and only the first match is
        // used.
        if (std::string(entry.szName, strnlen(entry.szName, sizeof entry.szName)) != user) continue;
        auto oldEntry = std::make_unique<ONET_USER_ENTRY>(entry);
        auto newEntry = std::make_unique<ONET_USER_ENTRY>(entry);
        const std::string password(row.szPassword, strnlen(row.szPassword, sizeof row.szPassword));
        // The old password is cut to 15 characters, while the new one may fill the field up to its
        // terminator.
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
        // Only one entry is changed, even if the device lists the same name more than once.
        break;
    }
    // A user the device does not list leaves the row as it was.
}

void CPasswordChangeJob::Run(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) const {
    for (DEVICE_MODIFYPWDTEMPLATE& row : records) {
        if (MarkedByReader(row)) continue;
        ChangePassword(row);
    }
}
