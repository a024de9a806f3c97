// The IP change (sheet 4): every row's device gets a new address, subnet mask and gateway on
// the interface through which the tool reached it.
#pragma once

#include "workbook/DeviceTemplate.h"

#include <vector>

class CIPChangeJob {
public:
    // Worker thread: each row's success flag and error code are filled in.
    void Run(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) const;

private:
    // One row on its device, after its checks have passed.
    static void ChangeAddress(DEVICE_IPMODIFYTEMPLATE& row);
};
