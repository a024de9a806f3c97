// The coded wireless peripherals of an alarm host: how many there are and a page of them, on
// the caller's wireless instance or one made for the call and released after it.
#include <cstring>

#include "modules/config/ConfigFunMdl.h"
#include "modules/config/ConfigGetterSteps.h"
#include "ControlRecords.h"
#include "LowRateWPAN/ReqLowRateWPANCodeID.h"
#include "LowRateWPAN/ReqLowRateWPANInstance.h"
#include "VersionedCopy.h"
#include "modules/matrix/MatrixInstance.h"

namespace {

// The same factory and release the device-control module's wireless operations use, held for
// one call like the face board's instance.
using CWirelessInstance = CMatrixInstance<CReqLowRateWPANFactoryInstance, CReqLowRateWPANDestroy>;

}  // namespace

int32_t CConfigFunMdl::GetCodeIDCount(CDevice* device, uint32_t wirelessId, int32_t& total, int32_t timeout) {
    CReqLowRateWPANGetCodeIDNum request;
    return RunOnHeldInstance<CWirelessInstance>(device, wirelessId, "LowRateWPAN.getCodeIDNum", timeout, request,
                                                [&] { total = request.Total(); });
}

int32_t CConfigFunMdl::GetCodeIDList(CDevice* device, uint32_t wirelessId, LowRateWPANCodeIDListQuery& query,
                                     int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!query.pInfos || query.nWanted < 0 || !HasRecord(query.pInfos)) return QB_ERROR_INVALID_PARAM;
    // The envelope is the getter's; the request keeps the page asked for.
    CReqLowRateWPANGetCodeIDList request;
    request.SetParams(CReqEnvelope{}, query);
    return RunOnHeldInstance<CWirelessInstance>(device, wirelessId, "LowRateWPAN.getCodeIDList", timeout, request, [&] {
        // The host's items lie at the stride of its first item's dwSize.
        uint32_t stride = 0;
        std::memcpy(&stride, query.pInfos, sizeof stride);
        auto* slots = reinterpret_cast<char*>(query.pInfos);
        int32_t written = 0;
        for (const auto& info : request.Records()) {
            if (written >= query.nWanted) break;
            CopyItemInSlots(info.get(), sizeof(LowRateWPANDeviceInfo), slots + size_t{stride} * written, stride,
                            &ParamConvertLowRateWPANCodeIDInfo);
            ++written;
        }
        query.nReturned = written;
    });
}
