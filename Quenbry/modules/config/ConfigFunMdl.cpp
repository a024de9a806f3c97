// Configuration by name: the table of a named configuration read into the host's buffer as
// the device's answer text, or written from the host's JSON text, each on a configManager
// instance made for the call; and the configuration-file operations of the control commands.
#include "modules/config/ConfigFunMdl.h"

#include <cstddef>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "core/Manager.h"
#include "ParamConvert.h"
#include "configManager/ReqConfigManagerConfigJson.h"
#include "configManager/ReqConfigManagerInstance.h"
#include "configManager/ReqConfigManagerRestore.h"

namespace {

// Writes one 32-bit result field of the host's record when its dwSize covers the field.
template <class Record, class Field>
void WriteCovered(Record* host, Field Record::*member, Field value) {
    // The end is the byte just past the field, measured from the record's start. A 4-byte field at
    // offset 12 gives end 16, so a host record with dwSize 12 keeps that field unwritten.
    const size_t end = reinterpret_cast<const char*>(&(host->*member)) - reinterpret_cast<const char*>(host) +
                       sizeof(Field);
    if (host->dwSize >= end) host->*member = value;
}

}  // namespace

int32_t CConfigFunMdl::QueryConfig(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return QB_ERROR_INVALID_PARAM;
    auto* hostOut = static_cast<QueryConfigResult*>(output);
    QueryConfigParam in{sizeof(QueryConfigParam), nullptr, 0};
    ParamConvertQueryConfigIn(static_cast<const QueryConfigParam*>(input), &in);
    QueryConfigResult out{sizeof(QueryConfigResult), nullptr, 0, 0};
    ParamConvertQueryConfigOut(hostOut, &out);
    // The checks run on the local copies after conversion: a non-empty name, a non-null buffer and
    // a positive buffer size.
    if (!in.szName || !*in.szName || !out.pBuffer || out.nBufferSize <= 0) return QB_ERROR_INVALID_PARAM;

    // The configuration name is checked through the manager before any instance is made.
    if (const int32_t check = m_manager->CheckConfigName(device, in.szName, timeout)) return check;
    uint32_t id = 0;
    // The creation result is not kept. CreateConfigManager zeroes the id first, so an id still 0
    // is what shows the creation failed.
    CreateConfigManager(device, &id);
    CConfigManagerGuard instance(this, device, id);
    if (instance.Id() == 0) return QB_ERROR_NO_INSTANCE;

    CReqConfigManagerConfigJson request(in.szName, true);
    request.SetParams(Envelope(device, instance.Id()), in.nChannel, nullptr);
    // The answer is handed over as the device sent it, an answer of "result" false included:
    // the host reads the device's error from the text.
    const int32_t result =
        Devices()->SendRequestAndCopyReply(device, &request, out.pBuffer, out.nBufferSize, timeout);
    // The returned length comes from SetReplyChannel over the filled buffer. It is written only on
    // 0 and only when the host record reaches nReturnedLength.
    if (result == 0)
        WriteCovered(hostOut, &QueryConfigResult::nReturnedLength,
                     request.SetReplyChannel(out.pBuffer, out.nBufferSize));
    return result;
}

int32_t CConfigFunMdl::SetupConfig(CDevice* device, const void* input, void* output, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!input || !output) return QB_ERROR_INVALID_PARAM;
    SetupConfigParam in{sizeof(SetupConfigParam), nullptr, 0, nullptr};
    ParamConvertSetupConfigIn(static_cast<const SetupConfigParam*>(input), &in);
    // A null or empty name or a null configuration text is refused; the channel is passed on as
    // given.
    if (!in.szName || !*in.szName || !in.szConfig) return QB_ERROR_INVALID_PARAM;

    if (const int32_t check = m_manager->CheckConfigName(device, in.szName, timeout)) return check;
    uint32_t id = 0;
    CreateConfigManager(device, &id);
    CConfigManagerGuard instance(this, device, id);
    if (instance.Id() == 0) return QB_ERROR_NO_INSTANCE;

    CReqConfigManagerConfigJson request(in.szName, false);
    request.SetParams(Envelope(device, instance.Id()), in.nChannel, in.szConfig);
    const int32_t result = Devices()->SendRequestAndWait(device, &request, timeout);
    // The device's apply result is written only on 0 and only when the host record reaches
    // nApplyResult.
    if (result == 0)
        WriteCovered(static_cast<SetupConfigResult*>(output), &SetupConfigResult::nApplyResult,
                     request.ApplyResult());
    return result;
}

int32_t CConfigFunMdl::CreateConfigManager(CDevice* device, uint32_t* instanceId) {
    // The id is zeroed before anything else, so even a null device or a failed request leaves it
    // 0.
    if (instanceId) *instanceId = 0;
    if (!device) return QB_ERROR_INVALID_HANDLE;
    CReqConfigManagerFactoryInstance request;
    request.SetEnvelope(Envelope(device));
    // The creation waits kDefaultWait, not any caller's timeout.
    const int32_t result = Devices()->SendRequestAndWait(device, &request, kDefaultWait);
    if (result == 0 && instanceId) *instanceId = request.ObjectId();
    return result;
}

int32_t CConfigFunMdl::DestroyConfigManager(CDevice* device, uint32_t instanceId) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // Id 0 returns -1 without sending a request, and the release waits kReleaseWaitMs.
    if (instanceId == 0) return -1;
    CReqConfigManagerDestroy request;
    request.SetEnvelope(Envelope(device, instanceId));
    return Devices()->SendRequestAndWait(device, &request, kReleaseWaitMs);
}

namespace {

// The caller's instance, or one made for the request and released after it.
template <class Send>
int32_t OnConfigManager(CConfigFunMdl* module, CDevice* device, uint32_t instanceId, Send&& send) {
    // When the caller gives an id, made stays 0 and the request is sent on the caller's instance.
    // A failed creation returns before the guard is built.
    uint32_t made = 0;
    if (instanceId == 0) {
        if (const int32_t created = module->CreateConfigManager(device, &made); created != 0) return created;
    }
    CConfigManagerGuard guard(module, device, made);
    return send(instanceId != 0 ? instanceId : made);
}

}  // namespace

int32_t CConfigFunMdl::DeleteConfigFile(CDevice* device, uint32_t instanceId, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    // The method is checked before any instance is made, so a device without the method costs no
    // creation request.
    if (const int32_t check = Devices()->CheckMethod(device, "configManager.deleteFile", timeout)) return check;
    return OnConfigManager(this, device, instanceId, [&](uint32_t id) {
        CReqConfigManagerDeleteFile request;
        request.SetEnvelope(Envelope(device, id));
        return Devices()->SendRequestAndWait(device, &request, timeout);
    });
}

int32_t CConfigFunMdl::RestoreConfig(CDevice* device, uint32_t instanceId, const void* input, int32_t timeout) {
    if (!device) return QB_ERROR_INVALID_HANDLE;
    if (!HasRecord(input)) return QB_ERROR_INVALID_PARAM;
    if (const int32_t check = Devices()->CheckMethod(device, "configManager.restore", timeout)) return check;
    RestoreConfigParam in{sizeof(RestoreConfigParam), nullptr};
    // The names are taken from a complete local record converted from the caller's, and the lambda
    // reads them by reference inside OnConfigManager.
    ParamConvertRestoreConfigIn(static_cast<const RestoreConfigParam*>(input), &in);
    return OnConfigManager(this, device, instanceId, [&](uint32_t id) {
        CReqConfigManagerRestore request;
        request.SetParams(Envelope(device, id), in.szNames);
        return Devices()->SendRequestAndWait(device, &request, timeout);
    });
}
