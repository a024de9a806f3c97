// Copiers of the network records: interfaces with their addresses, remote device states, and
// the audio encode formats of an encoder channel.
#include <cstddef>

#include "ParamConvert.h"
#include "VersionedCopy.h"

// Scalars go through Value and fixed text through Text, but szDnsServers is an array of text
// buffers, so each of its elements is copied by hand with its own size.
void ParamConvertNetInterface(const NetInterfaceInfo* source, NetInterfaceInfo* destination) {
    CVersionedCopy<NetInterfaceInfo> copy(source, destination);
    copy.Value(&NetInterfaceInfo::bValid);
    copy.Value(&NetInterfaceInfo::bVirtual);
    copy.Value(&NetInterfaceInfo::nSpeed);
    copy.Value(&NetInterfaceInfo::nDhcpState);
    copy.Text(&NetInterfaceInfo::szName);
    copy.Text(&NetInterfaceInfo::szType);
    copy.Text(&NetInterfaceInfo::szPhysicalAddress);
    copy.Text(&NetInterfaceInfo::szApSSID);
    copy.Text(&NetInterfaceInfo::szIPAddress);
    copy.Text(&NetInterfaceInfo::szSubnetMask);
    copy.Text(&NetInterfaceInfo::szDefaultGateway);
    // The DNS entries are copied only when Covers accepts the end of the whole array, its offset
    // plus its full size, so the two entries are copied together or not at all.
    if (copy.Covers(offsetof(NetInterfaceInfo, szDnsServers) + sizeof(NetInterfaceInfo::szDnsServers))) {
        // The bound of 2 is written out here, and CopyRecordText receives each side's own buffer
        // size for every entry.
        for (size_t i = 0; i < 2; ++i)
            CopyRecordText(destination->szDnsServers[i], sizeof destination->szDnsServers[i],
                           source->szDnsServers[i], sizeof source->szDnsServers[i]);
    }
    copy.Text(&NetInterfaceInfo::szVendor);
}

void ParamConvertRemoteDeviceStatus(const RemoteDeviceStatusItem* source, RemoteDeviceStatusItem* destination) {
    CVersionedCopy<RemoteDeviceStatusItem> copy(source, destination);
    copy.Value(&RemoteDeviceStatusItem::bOnline);
    copy.Text(&RemoteDeviceStatusItem::szDevice);
    copy.Value(&RemoteDeviceStatusItem::nError);
}

void ParamConvertAudioEncodeFormat(const AudioEncodeFormat* source, AudioEncodeFormat* destination) {
    CVersionedCopy<AudioEncodeFormat> copy(source, destination);
    copy.Value(&AudioEncodeFormat::nCompression);
    copy.Value(&AudioEncodeFormat::nFrequency);
    copy.Value(&AudioEncodeFormat::nDepth);
    copy.Value(&AudioEncodeFormat::nPacketPeriod);
    copy.Value(&AudioEncodeFormat::nReserved);
}

void ParamConvertAudioEncodeFormats(const AudioEncodeFormatList* source, AudioEncodeFormatList* destination) {
    CVersionedCopy<AudioEncodeFormatList> copy(source, destination);
    // The result of Value for nCount gates the list: when it is false the function returns and the
    // formats stay untouched.
    if (!copy.Value(&AudioEncodeFormatList::nCount)) return;
    // Each format runs through ParamConvertAudioEncodeFormat, with both records' dwSize, the
    // offset of stuFormats and the QB_MAX_AUDIO_FORMATS capacity handed to CopyRecordItems.
    CopyRecordItems(source, source->dwSize, destination, destination->dwSize,
                    offsetof(AudioEncodeFormatList, stuFormats), QB_MAX_AUDIO_FORMATS,
                    &ParamConvertAudioEncodeFormat);
}
