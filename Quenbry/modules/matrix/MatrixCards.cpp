// Cards, base information, split capabilities and the device's status.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "modules/matrix/MatrixFunMdl.h"
#include "modules/matrix/MatrixInstance.h"
#include "modules/config/ConfigFunMdl.h"
#include "ParamConvert.h"
#include "VersionedCopy.h"
#include "faceBoard/ReqFaceBoardGetPowerState.h"
#include "faceBoard/ReqFaceBoardSensors.h"
#include "magicBox/ReqMagicBoxGetCPUCount.h"
#include "magicBox/ReqMagicBoxGetCPUUsage.h"
#include "magicBox/ReqMagicBoxGetMemoryInfo.h"
#include "matrix/ReqMatrixGetCardInfo.h"
#include "matrix/ReqMatrixGetCards.h"
#include "split/ReqSplitGetCaps.h"

namespace {

// Each card owns the 32 channel numbers from 32 * (its index + 1).
constexpr int32_t kChannelsPerCard = 32;

std::unique_ptr<MatrixBaseInfo> NewBaseInfo() {
    std::unique_ptr<MatrixBaseInfo> info(new (std::nothrow) MatrixBaseInfo{});
    if (!info) return info;
    info->dwSize = sizeof(MatrixBaseInfo);
    for (MatrixChannelList* list : {&info->stuInputs, &info->stuRemoteDecodes}) {
        list->dwSize = sizeof(MatrixChannelList);
        for (MatrixChannelItem& item : list->stuItems) item.dwSize = sizeof(MatrixChannelItem);
    }
    info->stuOutputs.dwSize = sizeof(MatrixOutputList);
    for (MatrixOutputItem& item : info->stuOutputs.stuItems) item.dwSize = sizeof(MatrixOutputItem);
    return info;
}

void AddChannels(MatrixChannelList& list, int32_t first, int32_t count) {
    for (int32_t k = 0; k < count && list.nCount < QB_MATRIX_MAX_CHANNELS; ++k)
        list.stuItems[list.nCount++].nChannel = first + k;
}

void AddOutputs(MatrixOutputList& list, int32_t first, int32_t count) {
    for (int32_t k = 0; k < count && list.nCount < QB_MATRIX_MAX_OUTPUTS; ++k)
        list.stuItems[list.nCount++].nChannel = first + k;
}

// Fills the caller's 40-byte items of a fan or temperature part, as many as its capacity holds.
template <class Source, class Part, class Assign>
void FillSensorPart(const std::vector<Source>& sensors, Part& part, Assign&& assign) {
    int32_t written = 0;
    for (const Source& sensor : sensors) {
        if (!part.pItems || written >= part.nCapacity) break;
        auto& item = part.pItems[written++];
        item = {};
        item.dwSize = sizeof item;
        CopyRecordText(item.szName, sizeof item.szName, sensor.szName, sizeof sensor.szName);
        assign(item, sensor);
    }
    part.nReturned = written;
}

}  // namespace

// A null device or count is refused before anything is sent. `*count` is written only when the
// request succeeds, so on failure the caller's value is left as it was.
int32_t CMatrixFunMdl::GetCardCount(CDevice* device, int32_t* count) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!count) return QB_ERROR_INVALID_PARAM;
    CReqMatrixGetCards request;
    request.SetEnvelope(Envelope(device));
    const int32_t result = Devices()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0) *count = request.CardCount();
    return result;
}

// `index` is zero-based, but the request carries `index + 1`, so card 0 is asked for as card 1.
// Nothing here checks `device` or `card`; callers pass both. `*card` is left untouched when the
// request fails.
int32_t CMatrixFunMdl::QueryCard(CDevice* device, int32_t index, MatrixCardInfo* card) {
    CReqMatrixGetCardInfo request;
    request.SetParams(Envelope(device), index + 1);
    const int32_t result = Devices()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0) *card = request.Info();
    return result;
}

// The local query starts at card 0. The caller's record is converted into it, so a record that
// does not set a card asks for the first one. The output record is converted only when the card
// was read.
int32_t CMatrixFunMdl::QueryCardInfo(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input) || !HasRecord(output)) return QB_ERROR_INVALID_PARAM;
    MatrixCardQuery query{sizeof(MatrixCardQuery), 0};
    ParamConvertQueryCardInfoIn(static_cast<const MatrixCardQuery*>(input), &query);
    MatrixCardInfo card{};
    const int32_t result = QueryCard(device, query.nCard, &card);
    if (result == 0) ParamConvertMatrixCardInfo(&card, static_cast<MatrixCardInfo*>(output));
    return result;
}

// With a non-zero `instanceId` that instance is used. Otherwise a split instance is made for
// `channel` and released when `instance` goes out of scope, after the request below. A factory
// failure returns the factory's code without sending the caps request.
int32_t CMatrixFunMdl::GetSplitCaps(CDevice* device, int32_t channel, SplitCaps* caps, uint32_t instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!caps) return QB_ERROR_INVALID_PARAM;
    CSplitInstance instance(m_manager, device, instanceId, ChannelInstanceParams<CSplitInstance>(channel));
    if (instance.Result() != 0) return instance.Result();
    CReqSplitGetCaps request;
    request.SetEnvelope(Envelope(device, instance.Id()));
    const int32_t result = Devices()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0) *caps = request.Caps();
    return result;
}

// Builds the base information in several steps: count the cards, give each card its channel
// numbers, read the split capabilities of each output found, then append the remote decode
// channels. The returned code is that of the card count or of the remote decode count; split-caps
// failures do not change it.
int32_t CMatrixFunMdl::QueryBaseInfo(CDevice* device, const void* input, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return QB_ERROR_INVALID_PARAM;
    std::unique_ptr<MatrixBaseInfo> info = NewBaseInfo();
    if (!info) return QB_ERROR_CREATE_FAILED;

    int32_t cards = 0;
    int32_t result = GetCardCount(device, &cards);
    if (result == 0) {
        for (int32_t i = 0; i < cards; ++i) {
            MatrixCardInfo card{};
            QueryCard(device, i, &card);  // a card that does not answer still takes its numbers
            // Card i owns numbers from 32 * (i + 1). For example, card 0 gets 32 to 63 and card 2
            // gets 96 to 127.
            const int32_t first = kChannelsPerCard * (i + 1);
            // The type bits are tested in this order and only the first match is used. A card with
            // both input and output bits therefore adds only inputs. An unanswered card stays
            // zeroed, with no type bit, and adds nothing.
            if (card.nType & QB_MATRIX_CARD_INPUT)
                AddChannels(info->stuInputs, first, card.nVideoInputChannels);
            else if (card.nType & QB_MATRIX_CARD_OUTPUT)
                AddOutputs(info->stuOutputs, first, card.nVideoOutputChannels);
            else if (card.nType & QB_MATRIX_CARD_ENCODE)
                AddChannels(info->stuInputs, first, card.nVideoEncodeChannels);
            else if (card.nType & QB_MATRIX_CARD_DECODE)
                AddOutputs(info->stuOutputs, first, card.nVideoDecodeChannels);
        }
        // An output whose caps cannot be read keeps its zeroed split fields, and the loop moves on
        // to the next output.
        for (int32_t k = 0; k < info->stuOutputs.nCount; ++k) {
            MatrixOutputItem& item = info->stuOutputs.stuItems[k];
            SplitCaps caps{};
            if (GetSplitCaps(device, item.nChannel, &caps) != 0) continue;
            item.nSplitModeCount = caps.modeCount;
            std::copy(caps.modes, caps.modes + caps.modeCount, item.nSplitModes);
            item.nDisplaySources = caps.displaySources;
        }
        // Remote decode channels are numbered straight after the device's own inputs. For example,
        // 8 inputs and 4 remote channels give 8, 9, 10 and 11. A negative count adds none, and a
        // count above the list's capacity is cut to it.
        int32_t remote = 0;
        result = GetRemoteDecodeChannels(device, &remote);
        if (result == 0) {
            const int32_t inputs = VideoInputCount(device);
            AddChannels(info->stuRemoteDecodes, inputs, std::clamp<int32_t>(remote, 0, QB_MATRIX_MAX_CHANNELS));
        }
    }
    // The caller's record is filled on every path: after a failure with what was learnt.
    ParamConvertMatrixBaseInfo(info.get(), static_cast<MatrixBaseInfo*>(output));
    return result;
}

// A failed request and a device with no inputs both give 0, so callers cannot tell the two apart.
int32_t CMatrixFunMdl::VideoInputCount(CDevice* device) {
    int32_t count = 0;
    auto* config = static_cast<CConfigFunMdl*>(m_manager->Module(kSlotConfig));
    if (config->GetVideoInputCount(device, &count, kDefaultWait) != 0) return 0;
    return count;
}

// Thin request wrapper with no null checks. `*count` is written only on success.
int32_t CMatrixFunMdl::GetCpuCount(CDevice* device, int32_t* count, int32_t timeout) {
    CReqMagicBoxGetCPUCount request;
    request.SetEnvelope(Envelope(device));
    const int32_t result = Devices()->SendRequestAndWait(device, &request, timeout);
    if (result == 0) *count = request.Count();
    return result;
}

int32_t CMatrixFunMdl::GetCpuUsage(CDevice* device, int32_t index, int32_t* usage, int32_t timeout) {
    CReqMagicBoxGetCPUUsage request;
    request.SetParams(Envelope(device), index);
    const int32_t result = Devices()->SendRequestAndWait(device, &request, timeout);
    if (result == 0) *usage = request.Usage();
    return result;
}

// A part without a usage buffer gives -1 and sends nothing. The number read is bounded by the
// caller's capacity: for example, 8 processors and capacity 4 read processors 0 to 3. The code
// returned is that of the last usage read, so an earlier failure can be hidden by a later success.
int32_t CMatrixFunMdl::QueryCpuUsage(CDevice* device, MatrixCpuStatus* part) {
    if (!part->pUsages) return -1;
    int32_t count = 0;
    int32_t result = GetCpuCount(device, &count);
    if (result != 0) return result;
    const int32_t returned = std::max(0, std::min(count, part->nCapacity));
    part->nReturned = returned;
    for (int32_t i = 0; i < returned; ++i) result = GetCpuUsage(device, i, &part->pUsages[i]);
    return result;
}

// A face-board instance is made for this call only. If it cannot be made, or has id 0, no sensor
// part is touched. Each of the three reads below sets only its own part's validity.
void CMatrixFunMdl::QueryFaceBoard(CDevice* device, MatrixStatusInfo* status) {
    CFaceBoardInstance instance(m_manager, device, 0, NoInstanceParams());
    if (instance.Result() != 0 || instance.Id() == 0) return;

    CReqFaceBoardGetFanSpeed fans;
    fans.SetEnvelope(Envelope(device, instance.Id()));
    status->stuFans.bValid = Devices()->SendRequestAndWait(device, &fans, kDefaultWait) == 0 ? 1 : 0;
    if (status->stuFans.bValid)
        FillSensorPart(fans.Items(), status->stuFans, [](auto& item, const FanSpeedItem& fan) { item.nSpeed = fan.nSpeed; });

    CReqFaceBoardGetTemperature temperatures;
    temperatures.SetEnvelope(Envelope(device, instance.Id()));
    status->stuTemperatures.bValid = Devices()->SendRequestAndWait(device, &temperatures, kDefaultWait) == 0 ? 1 : 0;
    if (status->stuTemperatures.bValid)
        FillSensorPart(temperatures.Items(), status->stuTemperatures,
                       [](auto& item, const TemperatureItem& sensor) { item.fValue = sensor.fValue; });

    CReqFaceBoardGetPowerState power;
    power.SetEnvelope(Envelope(device, instance.Id()));
    MatrixPowerStatus& powerPart = status->stuPower;
    powerPart.bValid = Devices()->SendRequestAndWait(device, &power, kDefaultWait) == 0 ? 1 : 0;
    if (powerPart.bValid) {
        // At most 4 power entries are copied, whatever number the device reports.
        const size_t n = std::min<size_t>(power.Powers().size(), 4);
        for (size_t i = 0; i < n; ++i) powerPart.nStates[i] = power.Powers()[i].bSwitchOn;
    }
}

// A missing output record is reported through the last error, while the return value is 0, the
// same as "nothing read". The input argument is not used.
int32_t CMatrixFunMdl::QueryStatusInfo(CDevice* device, int32_t /*input*/, void* output) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(output)) {
        SetSdkLastError(QB_ERROR_INVALID_PARAM);
        return 0;
    }
    MatrixStatusInfo status{};
    status.dwSize = sizeof status;
    status.stuMemory.dwSize = sizeof(MatrixMemoryStatus);
    status.stuCpu.dwSize = sizeof(MatrixCpuStatus);
    status.stuFans.dwSize = sizeof(MatrixFanStatus);
    status.stuTemperatures.dwSize = sizeof(MatrixTemperatureStatus);
    status.stuPower.dwSize = sizeof(MatrixPowerStatus);
    status.stuNet.dwSize = sizeof(MatrixNetStatus);
    auto* host = static_cast<MatrixStatusInfo*>(output);
    // The caller's record is converted into the local one first. This brings the caller's buffer
    // pointers and capacities into `stuCpu`, `stuFans` and `stuTemperatures`, which the fills
    // below write through.
    ParamConvertMatrixStatus(host, &status);

    CReqMagicBoxGetMemoryInfo memory;
    memory.SetEnvelope(Envelope(device));
    status.stuMemory.bValid = Devices()->SendRequestAndWait(device, &memory, kDefaultWait) == 0 ? 1 : 0;
    if (status.stuMemory.bValid) {
        // The totals are narrowed to 32 bits.
        status.stuMemory.nTotal = static_cast<uint32_t>(memory.Result().nTotal);
        status.stuMemory.nFree = static_cast<uint32_t>(memory.Result().nFree);
    }
    status.stuCpu.bValid = QueryCpuUsage(device, &status.stuCpu) == 0 ? 1 : 0;
    QueryFaceBoard(device, &status);

    ParamConvertMatrixStatus(&status, host);
    // Any single valid part makes the call return 1, even when the other parts failed.
    const bool any = status.stuCpu.bValid || status.stuFans.bValid || status.stuMemory.bValid ||
                     status.stuTemperatures.bValid || status.stuPower.bValid || status.stuNet.bValid;
    return any ? 1 : 0;
}

// Creates one mutex per device on first use, under the map's own guard. It is handed out as a
// shared pointer, so a caller holding it keeps the mutex alive even if `OnDeviceGone` erases the
// map entry meanwhile.
std::shared_ptr<std::mutex> CMatrixFunMdl::TableLock(CDevice* device) {
    std::lock_guard<std::mutex> guard(m_tableLocksGuard);
    std::shared_ptr<std::mutex>& lock = m_tableLocks[device];
    if (!lock) lock = std::make_shared<std::mutex>();
    return lock;
}

// After the entry is erased, a later `TableLock` for the same pointer makes a fresh mutex. A
// caller still holding the old one is unaffected.
int32_t CMatrixFunMdl::OnDeviceGone(CDevice* device) {
    std::lock_guard<std::mutex> guard(m_tableLocksGuard);
    m_tableLocks.erase(device);
    return 0;
}
