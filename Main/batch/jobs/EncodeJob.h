// The encode configuration (sheet 6): every connected video channel of every row's device
// gets the row's compression and smart-encode setting; a changed smart-encode setting needs a
// reboot.
#pragma once

#include "workbook/DeviceTemplate.h"

#include <cstdint>
#include <vector>

class CEncodeJob {
public:
    // Worker thread: each row's success flag and error code are filled in. Returns the result
    // of the last reboot the job asked for (0 when it asked for none).
    int32_t Run(std::vector<DEVICE_CFGENCODETEMPLATE>& records) const;
};
