// The access-filter jobs (sheets 2 and 3): every row's up to six address ranges replace the
// device's filter, as a white list (addresses allowed) or a black list (addresses refused).
// The row type says which list; everything else is the same job.
#pragma once

#include "workbook/DeviceTemplate.h"

#include <vector>

class CAccessFilterJob {
public:
    // Worker thread: each row's success flag and error code are filled in.
    void Run(std::vector<DEVICE_ADDWHITETEMPLATE>& records) const;
    void Run(std::vector<DEVICE_ADDBLACKTEMPLATE>& records) const;
};
