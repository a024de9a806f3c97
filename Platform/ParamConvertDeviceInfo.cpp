// Copiers of the identity and system records: versions, services, memory and processor load.
#include <cstddef>

#include "ParamConvert.h"
#include "VersionedCopy.h"

// Copies the six text fields in turn and then the build date, each going through CVersionedCopy's
// size check on its own.
void ParamConvertSoftwareVersion(const SoftwareVersionInfo* source, SoftwareVersionInfo* destination) {
    CVersionedCopy<SoftwareVersionInfo> copy(source, destination);
    copy.Text(&SoftwareVersionInfo::szSerialNo);
    copy.Text(&SoftwareVersionInfo::szDeviceType);
    copy.Text(&SoftwareVersionInfo::szApiVersion);
    copy.Text(&SoftwareVersionInfo::szSoftwareVersion);
    copy.Text(&SoftwareVersionInfo::szHardwareVersion);
    copy.Text(&SoftwareVersionInfo::szWebVersion);
    // The public time record and the request layer's are the same 32 bytes.
    copy.Nested(&SoftwareVersionInfo::stuBuildDate, +[](const QB_SdkTime* from, QB_SdkTime* to) {
        // The capture-less lambda adapts QB_SdkTime to SdkTimeRecord so that ParamConvertTime's
        // rules apply. The unary + turns the lambda into the plain function pointer that Nested
        // takes.
        ParamConvertTime(reinterpret_cast<const SdkTimeRecord*>(from), reinterpret_cast<SdkTimeRecord*>(to));
    });
}

void ParamConvertSoftwareVersionBlock(const SoftwareVersionBlock* source, SoftwareVersionBlock* destination) {
    CVersionedCopy<SoftwareVersionBlock> copy(source, destination);
    copy.Text(&SoftwareVersionBlock::version);
    // buildDate already has the request layer's time type, so ParamConvertTime is passed directly
    // with no adapter.
    copy.Nested(&SoftwareVersionBlock::buildDate, &ParamConvertTime);
    copy.Text(&SoftwareVersionBlock::webVersion);
}

// Single-text item copier, used per element by the service list below.
void ParamConvertServiceNameItem(const ServiceNameItem* source, ServiceNameItem* destination) {
    CVersionedCopy<ServiceNameItem> copy(source, destination);
    copy.Text(&ServiceNameItem::szName);
}

void ParamConvertServiceList(const ServiceList* source, ServiceList* destination) {
    CVersionedCopy<ServiceList> copy(source, destination);
    // A false return from Value means nCount was not copied. The items are then left untouched, so
    // this destination never gets service items without their count.
    if (!copy.Value(&ServiceList::nCount)) return;
    // The array at stuServices is handed to CopyRecordItems with both sides' dwSize, the cap
    // QB_MAX_SERVICES and ParamConvertServiceNameItem as the per-item copier.
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(ServiceList, stuServices),
                    QB_MAX_SERVICES, &ParamConvertServiceNameItem);
}

void ParamConvertMemoryInfo(const MemoryInfo* source, MemoryInfo* destination) {
    CVersionedCopy<MemoryInfo> copy(source, destination);
    copy.Value(&MemoryInfo::nTotal);
    copy.Value(&MemoryInfo::nFree);
}

void ParamConvertCpuUsageItem(const CpuUsageItem* source, CpuUsageItem* destination) {
    CVersionedCopy<CpuUsageItem> copy(source, destination);
    copy.Value(&CpuUsageItem::nUsage);
}

// Uses the same count-then-items order as the service list, with each CpuUsageItem copied by
// ParamConvertCpuUsageItem.
void ParamConvertCpuUsage(const CpuUsageList* source, CpuUsageList* destination) {
    CVersionedCopy<CpuUsageList> copy(source, destination);
    if (!copy.Value(&CpuUsageList::nCount)) return;
    // The number of items taken is capped at QB_MAX_CPUS, the same way QB_MAX_SERVICES caps the
    // services.
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(CpuUsageList, stuCpus),
                    QB_MAX_CPUS, &ParamConvertCpuUsageItem);
}

void ParamConvertChannelCounts(const ChannelCounts* source, ChannelCounts* destination) {
    CVersionedCopy<ChannelCounts> copy(source, destination);
    copy.Value(&ChannelCounts::nVideoInputs);
    copy.Value(&ChannelCounts::nRemoteDecodeChannels);
    copy.Value(&ChannelCounts::nVideoOutputs);
}

namespace {

// The item copiers below serve only the list converters in this file. The anonymous namespace
// gives them internal linkage.
void ConvertTransactionName(const TransactionNameItem* source, TransactionNameItem* destination) {
    CVersionedCopy<TransactionNameItem> copy(source, destination);
    copy.Text(&TransactionNameItem::szName);
}

void ConvertTemperature(const QB_TemperatureSensor* source, QB_TemperatureSensor* destination) {
    CVersionedCopy<QB_TemperatureSensor> copy(source, destination);
    copy.Text(&QB_TemperatureSensor::szName);
    copy.Value(&QB_TemperatureSensor::fValue);
}

void ConvertFanSpeed(const QB_FanSpeed* source, QB_FanSpeed* destination) {
    CVersionedCopy<QB_FanSpeed> copy(source, destination);
    copy.Text(&QB_FanSpeed::szName);
    copy.Value(&QB_FanSpeed::nSpeed);
}

// Copies only the switch flag and the current state of one supply.
void ConvertPowerItem(const QB_PowerSupply* source, QB_PowerSupply* destination) {
    CVersionedCopy<QB_PowerSupply> copy(source, destination);
    copy.Value(&QB_PowerSupply::bSwitchOn);
    copy.Value(&QB_PowerSupply::nCurrentState);
}

// Copies all four battery fields in declaration order.
void ConvertBatteryItem(const QB_Battery* source, QB_Battery* destination) {
    CVersionedCopy<QB_Battery> copy(source, destination);
    copy.Value(&QB_Battery::nPercent);
    copy.Value(&QB_Battery::bCharging);
    copy.Value(&QB_Battery::nExist);
    copy.Value(&QB_Battery::nState);
}

}  // namespace

// nCount must be copied before any name is. The names are capped at QB_MAX_TRANSACTION_NAMES.
void ParamConvertTransactionNames(const TransactionNameList* source, TransactionNameList* destination) {
    CVersionedCopy<TransactionNameList> copy(source, destination);
    if (!copy.Value(&TransactionNameList::nCount)) return;
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(TransactionNameList, stuNames),
                    QB_MAX_TRANSACTION_NAMES, &ConvertTransactionName);
}

// Temperatures and fans below share the cap QB_MAX_FACE_BOARD_SENSORS, and each uses its own item
// copier.
void ParamConvertTemperatures(const TemperatureList* source, TemperatureList* destination) {
    CVersionedCopy<TemperatureList> copy(source, destination);
    if (!copy.Value(&TemperatureList::nCount)) return;
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(TemperatureList, stuSensors),
                    QB_MAX_FACE_BOARD_SENSORS, &ConvertTemperature);
}

void ParamConvertFanSpeeds(const FanSpeedList* source, FanSpeedList* destination) {
    CVersionedCopy<FanSpeedList> copy(source, destination);
    if (!copy.Value(&FanSpeedList::nCount)) return;
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(FanSpeedList, stuFans),
                    QB_MAX_FACE_BOARD_SENSORS, &ConvertFanSpeed);
}

// The power items and the battery block sit at fixed offsets whatever the host's item stride.
void ParamConvertPowerState(const PowerStateList* source, PowerStateList* destination) {
    // Unlike the single-list copiers, a failed power count does not end the function. Each list is
    // gated only by its own count.
    CVersionedCopy<PowerStateList> copy(source, destination);
    if (copy.Value(&PowerStateList::nPowerCount))
        CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(PowerStateList, stuPowers),
                        QB_MAX_POWER_SUPPLIES, &ConvertPowerItem);
    // The battery list is still tried when the power count was not copied, and its items are
    // capped at QB_MAX_BATTERIES.
    if (copy.Value(&PowerStateList::nBatteryCount))
        CopyRecordItems(source, source->dwSize, destination, destination->dwSize,
                        offsetof(PowerStateList, stuBatteries), QB_MAX_BATTERIES, &ConvertBatteryItem);
}
