// Copiers of the identity and system records: versions, services, memory and processor load.
#include <cstddef>

#include "ParamConvert.h"
#include "VersionedCopy.h"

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
        ParamConvertTime(reinterpret_cast<const SdkTimeRecord*>(from), reinterpret_cast<SdkTimeRecord*>(to));
    });
}

void ParamConvertSoftwareVersionBlock(const SoftwareVersionBlock* source, SoftwareVersionBlock* destination) {
    CVersionedCopy<SoftwareVersionBlock> copy(source, destination);
    copy.Text(&SoftwareVersionBlock::version);
    copy.Nested(&SoftwareVersionBlock::buildDate, &ParamConvertTime);
    copy.Text(&SoftwareVersionBlock::webVersion);
}

void ParamConvertServiceNameItem(const ServiceNameItem* source, ServiceNameItem* destination) {
    CVersionedCopy<ServiceNameItem> copy(source, destination);
    copy.Text(&ServiceNameItem::szName);
}

void ParamConvertServiceList(const ServiceList* source, ServiceList* destination) {
    CVersionedCopy<ServiceList> copy(source, destination);
    if (!copy.Value(&ServiceList::nCount)) return;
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

void ParamConvertCpuUsage(const CpuUsageList* source, CpuUsageList* destination) {
    CVersionedCopy<CpuUsageList> copy(source, destination);
    if (!copy.Value(&CpuUsageList::nCount)) return;
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize, offsetof(CpuUsageList, stuCpus),
                    QB_MAX_CPUS, &ParamConvertCpuUsageItem);
}

void ParamConvertChannelCounts(const ChannelCounts* source, ChannelCounts* destination) {
    CVersionedCopy<ChannelCounts> copy(source, destination);
    copy.Value(&ChannelCounts::nVideoInputs);
    copy.Value(&ChannelCounts::nRemoteDecodeChannels);
    copy.Value(&ChannelCounts::nVideoOutputs);
}
