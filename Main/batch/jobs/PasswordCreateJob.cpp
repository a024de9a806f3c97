#include "batch/jobs/PasswordCreateJob.h"

#include <cstdio>
#include <cstring>
#include <string>

void CPasswordCreateJob::Run(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) const {
    for (DEVICE_MODIFYPWDTEMPLATE& row : records) {
        std::string password = MakePassword(m_length, m_classes);
        // A length or choice the job cannot serve leaves the row's cell as it was.
        if (password.empty()) continue;
        // The apostrophe keeps the cell a text cell when written back, whatever it looks like.
        std::memset(row.szNewPassword, 0, sizeof row.szNewPassword);
        std::snprintf(row.szNewPassword, sizeof row.szNewPassword, "'%s", password.c_str());
        explicit_bzero(password.data(), password.size());
    }
}
