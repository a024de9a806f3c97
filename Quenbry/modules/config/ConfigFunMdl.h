// The function module for configuration, state, system information and device time.
#pragma once

#include <string>
#include <vector>

#include "AccessRecords.h"
#include "ControlRecords.h"
#include "DeviceInfoRecords.h"
#include "FaceBoardRecords.h"
#include "core/FunMdlBase.h"
#include "core/ModuleDefaults.h"

class CConfigInstance;

// One QB_QueryState call as a state type's operation sees it.
struct StateQuery {
    CDevice* device;
    void* param;        // the type's input record, where the type takes one
    void* buffer;       // the caller's buffer, not null
    int32_t size;       // its size in bytes, above 0
    int32_t timeout;
    int32_t returned;   // the returned length written on success
    int32_t needed;     // the size a buffer found too small must have, reported with the error
};

class CConfigFunMdl : public CFunMdlBase {
public:
    using CFunMdlBase::CFunMdlBase;

    // The configuration named in the QB_QueryConfigParam, as the device's whole answer text
    // in the QB_QueryConfigResult's buffer, its length in the record when it covers the field.
    virtual int32_t QueryConfig(CDevice* device, const void* input, void* output, int32_t timeout);
    // Writes the QB_SetupConfigParam's JSON text as the named configuration's table; the apply
    // flags go into the QB_SetupConfigResult.
    virtual int32_t SetupConfig(CDevice* device, const void* input, void* output, int32_t timeout);
    // The state of a type (QB_QueryStateParam) into the buffer of the QB_QueryStateResult; the
    // alarm, door and PTZ types are their modules' operations.
    virtual int32_t QueryState(CDevice* device, const void* input, void* output, int32_t timeout);
    // The capabilities of an info type into the QB_SystemInfoCaps's buffer.
    virtual int32_t QuerySystemInfo(CDevice* device, void* record);
    // The device's raw answer to the method the QB_NewSystemInfoParam names, sent on an
    // instance of its service made for the call ("RecordFinder.getCaps" without one).
    virtual int32_t QueryNewSystemInfo(CDevice* device, void* record);
    // The device's clock into the QB_DeviceTime (input: a record of dwSize 1 or more).
    virtual int32_t GetDeviceTime(CDevice* device, const void* input, void* output, int32_t timeout);
    // Sets the device's clock from the QB_DeviceTime (output: a record of dwSize 1 or more).
    virtual int32_t SetDeviceTime(CDevice* device, const void* input, void* output, int32_t timeout);
    // Capsule, arm-mode and right-classification operations: (input, output) records of
    // quenbry/alarm.h; the arming passwords go only as digests.
    virtual int32_t GetCapsuleLockState(CDevice* device, const void* input, void* output, int32_t timeout);
    virtual int32_t GetCapsuleHumanNum(CDevice* device, const void* input, void* output, int32_t timeout);
    virtual int32_t GetAuthClassifyList(CDevice* device, const void* input, void* output, int32_t timeout);
    // The 2060-byte detail block is written into the output whatever the result.
    virtual int32_t SetSubsystemArmMode(CDevice* device, const void* input, void* output, int32_t timeout);
    virtual int32_t GetSubsystemArmMode(CDevice* device, const void* input, void* output, int32_t timeout);
    // One 32-bit result word is written on success.
    virtual int32_t SetDefenceArmMode(CDevice* device, const void* input, void* output, int32_t timeout);
    virtual int32_t GetDefenceArmMode(CDevice* device, const void* input, void* output, int32_t timeout);

    // The number of video input channels ("devVideoInput.factory.getCollect"): 0 with the count,
    // else a code with the count unchanged; -1 for a null device or null out.
    int32_t GetVideoInputCount(CDevice* device, int32_t* count, int32_t timeout);
    // The device class ("magicBox.getDeviceClass"; its result is the function's, the class is
    // stored only on success) and, independently, the device type text into the buffer (at most
    // size - 1 characters). -1 for a null device, a null buffer or a size below 1.
    int32_t GetDeviceClass(CDevice* device, uint32_t* deviceClass, char* deviceType, int32_t size, int32_t timeout);

    // ---- device getters ----
    // Each checks the device (QB_ERROR_INVALID_HANDLE) and that it lists the getter's method
    // (QB_ERROR_NOT_SUPPORTED, nothing sent); the output is written only on success. Where an
    // instance id is taken, 0 means one made for the call and released after it, on every path.
    int32_t GetSerialNo(CDevice* device, uint32_t magicBoxId, std::string& serialNo, int32_t timeout);
    int32_t GetDeviceType(CDevice* device, std::string& deviceType, int32_t timeout);
    int32_t GetHardwareVersion(CDevice* device, std::string& version, int32_t timeout);
    // "1.0.0" unless the device lists three numbers.
    int32_t GetAPIVersion(CDevice* device, std::string& version, int32_t timeout);
    int32_t GetSoftwareVersion(CDevice* device, uint32_t magicBoxId, SoftwareVersionBlock& version, int32_t timeout);
    int32_t GetWebVersion(CDevice* device, std::string& version, int32_t timeout);
    // "major.minor.revision", then " vendor oem" when the vendor text is not empty; emptied
    // first, and -1 with the empty text when any of the five definitions fails.
    int32_t GetProductVersionText(CDevice* device, std::string& text, int32_t timeout);
    int32_t GetVideoStandards(CDevice* device, uint32_t objectId, uint32_t& standards, int32_t timeout);
    int32_t GetMaxExtraStream(CDevice* device, uint32_t objectId, int32_t& streams, int32_t timeout);
    // The caller's list is emptied first.
    int32_t ListServices(CDevice* device, std::vector<std::string>& services, int32_t timeout);
    // 1 when the channel records, else 0.
    int32_t GetRecordState(CDevice* device, uint32_t recordManagerId, int32_t channel, uint8_t& recording,
                           int32_t timeout);
    // On an instance made for the channel and stream; QB_ERROR_NO_INSTANCE when none is made.
    int32_t GetAudioEncodeFormats(CDevice* device, int32_t channel, int32_t stream,
                                  std::vector<AudioEncodeFormat>& formats, int32_t timeout);
    int32_t GetRemoteDeviceStatus(CDevice* device, uint32_t netAppId, std::vector<RemoteDeviceStatusItem>& devices,
                                  int32_t timeout);
    // Up to `capacity` interfaces into the host's item array (items the first item's dwSize
    // apart), each with its addresses when "netApp.getDialInfo" gives them; `written` is how many.
    int32_t GetNetInterfaces(CDevice* device, uint32_t netAppId, void* items, int32_t capacity, int32_t& written,
                             int32_t timeout);
    // The addresses of the named interface into its record; QB_ERROR_INVALID_PARAM for a null
    // record or an instance id of 0.
    int32_t GetDialInfo(CDevice* device, uint32_t netAppId, NetInterfaceInfo* item, int32_t timeout);
    int32_t ListWorkDirectories(CDevice* device, std::vector<std::string>& names, int32_t timeout);
    // QB_ERROR_INVALID_PARAM for a null name.
    int32_t GetWorkDirectoryInfo(CDevice* device, const char* name, WorkDirectoryInfo& info, int32_t timeout);
    // The session's connected flag, without asking the device.
    int32_t GetConnectionState(CDevice* device, uint32_t& connected);

    // The face board's supplies and batteries (at most 16 each), temperatures and fans (at most
    // 8 each) and the memory, on the caller's faceBoard instance or one made for the call
    // (QB_ERROR_NO_INSTANCE when the factory gives none). Every item of the list is given its
    // dwSize, the counts say how many the device reported.
    int32_t GetPowerState(CDevice* device, uint32_t faceBoardId, PowerStateList& state, int32_t timeout);
    int32_t GetTemperatures(CDevice* device, uint32_t faceBoardId, TemperatureList& sensors, int32_t timeout);
    int32_t GetFanSpeeds(CDevice* device, uint32_t faceBoardId, FanSpeedList& fans, int32_t timeout);
    int32_t GetMemoryInfo(CDevice* device, uint32_t faceBoardId, MemoryInfo& memory, int32_t timeout);
    // The load of at most 8 processors; a processor whose request fails keeps 0. Fails only
    // when the processor count does.
    int32_t GetCpuUsage(CDevice* device, CpuUsageList& usage, int32_t timeout);
    // One access record by the RecNo in the record, on an updater made for the call; the record
    // is filled only on success.
    int32_t GetAccessRecord(CDevice* device, RecordAccessControlCard& card, int32_t timeout);
    int32_t GetAccessRecord(CDevice* device, RecordAccessControlCustomPassword& password, int32_t timeout);
    int32_t GetAccessRecord(CDevice* device, RecordAccessControlCardRec& cardRecord, int32_t timeout);
    int32_t GetAccessRecord(CDevice* device, RecordHoliday& holiday, int32_t timeout);
    // A card with its fingerprint templates, which arrive as the answer's binary part and go into
    // the card's extended fingerprint buffer.
    int32_t GetAccessCardEx(CDevice* device, RecordAccessControlCard& card, int32_t timeout);
    // The number of coded wireless peripherals, and a page of them (the query's start index and
    // number wanted) into the query's item array at the stride of its first item's dwSize, with
    // the number written; on the caller's wireless instance or one made for the call.
    // QB_ERROR_INVALID_PARAM for a missing item array.
    int32_t GetCodeIDCount(CDevice* device, uint32_t wirelessId, int32_t& total, int32_t timeout);
    int32_t GetCodeIDList(CDevice* device, uint32_t wirelessId, LowRateWPANCodeIDListQuery& query, int32_t timeout);
    // "redundantPower.getState"; QB_ERROR_DECODE_ANSWER when the answer has no state list.
    int32_t GetRedundantPowerState(CDevice* device, QB_RedundantPowerStateList& state, int32_t timeout);

    // ---- service instances: made with the default wait, released without waiting (1 ms) ----
    // The id is 0 first and the instance's on success; the factory request's code.
    int32_t CreateMagicBox(CDevice* device, uint32_t* instanceId);
    int32_t CreateRecordManager(CDevice* device, uint32_t* instanceId);
    int32_t CreateAudioEncode(CDevice* device, int32_t channel, int32_t stream, uint32_t* instanceId);
    int32_t CreateNetApp(CDevice* device, uint32_t* instanceId);
    int32_t CreateWorkDirectory(CDevice* device, const char* name, uint32_t* instanceId);
    // Record types 1 to 11; QB_ERROR_INVALID_PARAM for the others, without sending.
    int32_t CreateRecordUpdater(CDevice* device, int32_t recordType, uint32_t* instanceId);
    // -1 without sending for id 0.
    int32_t DestroyMagicBox(CDevice* device, uint32_t instanceId);
    int32_t DestroyRecordManager(CDevice* device, uint32_t instanceId);
    int32_t DestroyAudioEncode(CDevice* device, uint32_t instanceId);
    int32_t DestroyNetApp(CDevice* device, uint32_t instanceId);
    int32_t DestroyWorkDirectory(CDevice* device, uint32_t instanceId);
    int32_t DestroyRecordUpdater(CDevice* device, uint32_t instanceId);

    // ---- configManager instances and configuration files ----
    // "configManager.factory.instance" with the default wait: the id is 0 first and the
    // instance's on success; the send's code.
    int32_t CreateConfigManager(CDevice* device, uint32_t* instanceId);
    // "configManager.destroy", not waited for (1 ms); -1 without sending for id 0.
    int32_t DestroyConfigManager(CDevice* device, uint32_t instanceId);
    // Drop the configuration file / restore named configurations (a QB_RestoreConfigParam),
    // on the given instance or, for 0, on one made and released around the request.
    int32_t DeleteConfigFile(CDevice* device, uint32_t instanceId, int32_t timeout);
    int32_t RestoreConfig(CDevice* device, uint32_t instanceId, const void* input, int32_t timeout);

private:
    // The state type's operation on a buffer already checked against its kind.
    int32_t RunStateType(int32_t type, StateQuery& query);
    // ---- the state types this module answers itself (ConfigStateTypes.cpp, ConfigBoardStates.cpp) ----
    int32_t StateDeviceInfo(StateQuery& query);
    int32_t StateAudioFormats(StateQuery& query);
    int32_t StateApiVersion(StateQuery& query);
    int32_t StateRecording(StateQuery& query);
    int32_t StateTransactionNames(StateQuery& query);
    int32_t StateChannelCounts(StateQuery& query);
    int32_t StateRemoteDevices(StateQuery& query);
    int32_t StateVideoStandards(StateQuery& query);
    int32_t StateMaxExtraStreams(StateQuery& query);
    int32_t StateNetInterfaces(StateQuery& query);
    int32_t StateWorkDirectories(StateQuery& query);
    int32_t StateServices(StateQuery& query);
    int32_t StateConnected(StateQuery& query);
    int32_t StateTemperatures(StateQuery& query);
    int32_t StatePower(StateQuery& query);
    int32_t StateCpuUsage(StateQuery& query);
    int32_t StateFanSpeeds(StateQuery& query);
    int32_t StateMemory(StateQuery& query);
    int32_t StateAccessRecord(StateQuery& query, bool withFingerprints);
    int32_t StateRedundantPower(StateQuery& query);
    int32_t StateCodeIDCount(StateQuery& query);
    int32_t StateCodeIDList(StateQuery& query);

    // A getter's steps after the instance: the device, its method list, the request, and the
    // read of a successful answer (ConfigGetterSteps.h).
    template <class Request, class Read>
    int32_t RunGetter(CDevice* device, const char* method, int32_t timeout, Request& request, uint32_t objectId,
                      Read&& read);
    // A magicBox instance for the holder when the caller gave none.
    int32_t OnMagicBox(CDevice* device, uint32_t givenId, CConfigInstance& holder);
    // A getter on a service instance of another module (a face board, a wireless service): the
    // method check, then the request on the caller's instance or on one the holder makes and
    // releases around it (ConfigGetterSteps.h).
    template <class Instance, class Request, class Read>
    int32_t RunOnHeldInstance(CDevice* device, uint32_t givenId, const char* method, int32_t timeout,
                              Request& request, Read&& read);
    // "RecordUpdater.get" (or, with the attachment, "RecordUpdater.getEx") for a record of the type.
    int32_t ReadAccessRecord(CDevice* device, int32_t recordType, void* record, size_t size, bool withAttachment,
                             int32_t timeout);
};

// Holds a configManager instance and releases it when it goes out of scope.
class CConfigManagerGuard {
public:
    CConfigManagerGuard(CConfigFunMdl* module, CDevice* device, uint32_t instanceId)
        : m_module(module), m_device(device), m_id(instanceId) {}
    ~CConfigManagerGuard() {
        if (m_id != 0) m_module->DestroyConfigManager(m_device, m_id);
    }
    CConfigManagerGuard(const CConfigManagerGuard&) = delete;
    CConfigManagerGuard& operator=(const CConfigManagerGuard&) = delete;
    uint32_t Id() const { return m_id; }

private:
    CConfigFunMdl* m_module;
    CDevice* m_device;
    uint32_t m_id;
};

// Holds an instance of one of the module's services for the length of a call: the caller's id
// is used as it is and never released; an id made for the call is released when the holder
// goes, on success and failure alike.
class CConfigInstance {
public:
    using Destroy = int32_t (CConfigFunMdl::*)(CDevice*, uint32_t);
    CConfigInstance(CConfigFunMdl* module, CDevice* device, Destroy destroy, uint32_t givenId)
        : m_module(module), m_device(device), m_destroy(destroy), m_id(givenId) {}
    ~CConfigInstance() {
        if (m_made != 0) (m_module->*m_destroy)(m_device, m_made);
    }
    CConfigInstance(const CConfigInstance&) = delete;
    CConfigInstance& operator=(const CConfigInstance&) = delete;

    // Takes the id of an instance made for the call (0 for none).
    void Adopt(uint32_t made) {
        m_made = made;
        m_id = made;
    }
    uint32_t Id() const { return m_id; }

private:
    CConfigFunMdl* m_module;
    CDevice* m_device;
    Destroy m_destroy;
    uint32_t m_id;
    uint32_t m_made = 0;
};
