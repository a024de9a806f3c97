/*
 * Changes the address, mask and gateway on the interface through which the tool reached each
 * device. Run rejects rows whose three new values fail the format check or the subnet check.
 * ChangeAddress then reads the Network configuration and finds the interface whose address equals
 * the row's device address. It overwrites that interface's three fields, turns DHCP off and writes
 * the whole configuration back. Any other interfaces go back as they were parsed.
 */
#include "batch/jobs/IPChangeJob.h"

#include "app/TextUtils.h"
#include "batch/DeviceSession.h"
#include "batch/JobChecks.h"

#include <ostrycfg.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kNetworkTextSize = 32768;
// The packed text sent to the device is limited to the first 10240 bytes of the 32768-byte read
// buffer.
constexpr uint32_t kNetworkSetSize = 10240;
constexpr int32_t kNetworkWaitMs = 3000;

// Clears the field, then copies at most N - 1 characters, so a long text is cut and the field
// always ends in a null.
template <size_t N>
void PutText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

}  // namespace

void CIPChangeJob::ChangeAddress(DEVICE_IPMODIFYTEMPLATE& row) {
    const CDeviceSession session = CDeviceSession::OpenFor(row);
    if (!session) return;
    const uint32_t login = session.Handle();
    ONET_NET_INTERFACES interfaces{};
    interfaces.dwSize = sizeof interfaces;
    ONET_QueryNetInterfaces(login, &interfaces, 1000);

    std::unique_ptr<char[]> text = AllocateZeroed(kNetworkTextSize);
    auto network = std::unique_ptr<OCFG_NETWORK>(new (std::nothrow) OCFG_NETWORK());
    if (!text || !network) {
        row.bSuccess = 0;
        row.dwErrorCode = kErrNoResources;
        return;
    }
    // From here the row stays failed unless the write succeeds.
    row.bSuccess = 0;
    int32_t error = 0;
    int32_t used = 0;
    if (!ONET_GetConfig(login, "Network", 0, text.get(), kNetworkTextSize, &error, kNetworkWaitMs)) {
        row.dwErrorCode = ONET_GetLastError();
        return;
    }
    OCFG_NET_INTERFACE* target = nullptr;
    if (OCFG_Parse("Network", text.get(), network.get(), sizeof *network, &used)) {
        const std::string reached = FieldText(row.szDeviceIP);
        // Capping the reported count at the array's capacity keeps the loop inside stuInterfaces;
        // the first interface whose address matches is the one changed.
        const int32_t count = std::min(network->nInterfaceNum, OCFG_MAX_INTERFACES);
        for (int32_t i = 0; i < count && !target; ++i)
            if (FieldText(network->stuInterfaces[i].szIP) == reached) target = &network->stuInterfaces[i];
    }
    if (!target) {
        // Neither a text that does not parse nor a device without that interface is a failure
        // of the network library: its last error belongs to something earlier.
        row.dwErrorCode = kErrConfigUnusable;
        return;
    }
    PutText(target->szIP, FieldText(row.szNewIP));
    PutText(target->szGateway, FieldText(row.szNewGateway));
    PutText(target->szSubnetMask, FieldText(row.szNewMask));
    // DHCP is switched off so the device keeps the static values just written.
    target->bDhcpEnable = 0;

    // Only the kNetworkSetSize bytes given to the pack and set calls are cleared.
    std::memset(text.get(), 0, kNetworkSetSize);
    int32_t restart = 0;
    if (!OCFG_Pack("Network", network.get(), sizeof *network, text.get(), kNetworkSetSize)) {
        row.dwErrorCode = kErrConfigUnusable;
    } else if (!ONET_SetConfig(login, "Network", 0, text.get(), kNetworkSetSize, &error, &restart, kNetworkWaitMs)) {
        row.dwErrorCode = ONET_GetLastError();
    } else {
        row.bSuccess = 1;
        row.dwErrorCode = 0;
    }
}

// The format checks come first, so a malformed value is reported as invalid before the subnet test
// runs. A nonzero result from CheckDottedQuad counts as a failure.
void CIPChangeJob::Run(std::vector<DEVICE_IPMODIFYTEMPLATE>& records) const {
    for (DEVICE_IPMODIFYTEMPLATE& row : records) {
        if (MarkedByReader(row)) continue;
        const std::string address = FieldText(row.szNewIP);
        const std::string mask = FieldText(row.szNewMask);
        const std::string gateway = FieldText(row.szNewGateway);
        if (CheckDottedQuad(address.c_str()) || CheckDottedQuad(mask.c_str()) || CheckDottedQuad(gateway.c_str())) {
            row.bSuccess = 0;
            row.dwErrorCode = kErrAddressMaskGatewayInvalid;
            continue;
        }
        if (!IsSameSubnet(address, mask, gateway)) {
            row.bSuccess = 0;
            row.dwErrorCode = kErrAddressMaskGatewayMismatch;
            continue;
        }
        ChangeAddress(row);
    }
}
