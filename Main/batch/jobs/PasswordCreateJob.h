// The password creation (sheet 5): a new random password for every row, to be written into
// the workbook; no device is contacted. Passwords are never logged.
#pragma once

#include "batch/PasswordMaker.h"
#include "workbook/DeviceTemplate.h"

#include <cstdint>
#include <vector>

class CPasswordCreateJob {
public:
    CPasswordCreateJob(int32_t length, const PasswordClasses& classes) : m_length(length), m_classes(classes) {}

    // Worker thread: each row's new-password field gets its password.
    void Run(std::vector<DEVICE_MODIFYPWDTEMPLATE>& records) const;

private:
    int32_t m_length;
    PasswordClasses m_classes;
};
