// Records of the matrix exports as a caller prepares them.
#pragma once

#include <cstring>
#include <memory>

#include "quenbry/quenbry.h"

// A base-information record filled with `fill`, then every record and item in it sized.
inline std::unique_ptr<QB_MatrixBaseInfo> SizedMatrixBaseInfo(unsigned char fill = 0) {
    auto info = std::make_unique<QB_MatrixBaseInfo>();
    std::memset(info.get(), fill, sizeof(QB_MatrixBaseInfo));
    info->dwSize = sizeof(QB_MatrixBaseInfo);
    info->stuInputs.dwSize = info->stuRemoteDecodes.dwSize = sizeof(QB_MatrixChannelList);
    info->stuOutputs.dwSize = sizeof(QB_MatrixOutputList);
    for (auto& item : info->stuInputs.stuItems) item.dwSize = sizeof item;
    for (auto& item : info->stuRemoteDecodes.stuItems) item.dwSize = sizeof item;
    for (auto& item : info->stuOutputs.stuItems) item.dwSize = sizeof item;
    return info;
}
