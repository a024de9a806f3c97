// The password change (sheet 5): every row's user gets the row's new password on its device.
// Passwords are never logged: the only place they go is the device.
#pragma once

#include "workbook/DeviceTemplate.h"

#include <vector>

class CPasswordChangeJob {
public:
    // Worker thread: each row's success flag and error code are filled in.
    void Run(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) const;

private:
    static void ChangePassword(DEVICE_MODIFYPWDTEMPLATE& row);
};
