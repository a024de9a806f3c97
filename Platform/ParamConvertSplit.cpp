// The split-screen records and the remote channel record they carry.
#include "ParamConvertMatrix.h"
#include "VersionedCopy.h"

// The same converter is nested into SetRemoteChannelParam, SplitSourceInfo and
// SetSplitSourceParam, so a member added here reaches all three.
void ParamConvertRemoteChannelInfo(const RemoteChannelInfo* source, RemoteChannelInfo* destination) {
    CVersionedCopy<RemoteChannelInfo> copy(source, destination);
    copy.Value(&RemoteChannelInfo::bEnable);
    copy.Text(&RemoteChannelInfo::szAddress);
    copy.Text(&RemoteChannelInfo::szUserName);
    copy.Text(&RemoteChannelInfo::szPassword);
    copy.Value(&RemoteChannelInfo::nPort);
    copy.Value(&RemoteChannelInfo::nRemoteChannel);
    copy.Value(&RemoteChannelInfo::nStreamType);
    copy.Value(&RemoteChannelInfo::nDefinition);
    copy.Value(&RemoteChannelInfo::nProtocolType);
    copy.Text(&RemoteChannelInfo::szName);
    copy.Value(&RemoteChannelInfo::nVideoInputChannels);
    copy.Value(&RemoteChannelInfo::nAudioInputChannels);
}

void ParamConvertRemoteChannelQuery(const RemoteChannelQuery* source, RemoteChannelQuery* destination) {
    CVersionedCopy<RemoteChannelQuery> copy(source, destination);
    copy.Value(&RemoteChannelQuery::nChannel);
}

void ParamConvertSetRemoteChannel(const SetRemoteChannelParam* source, SetRemoteChannelParam* destination) {
    CVersionedCopy<SetRemoteChannelParam> copy(source, destination);
    copy.Value(&SetRemoteChannelParam::nChannel);
    // stuInfo goes through Nested with ParamConvertRemoteChannelInfo, so the channel settings are
    // copied by their own converter rather than member by member here.
    copy.Nested(&SetRemoteChannelParam::stuInfo, ParamConvertRemoteChannelInfo);
}

// The split calls come in In and Out pairs: In records carry what the caller asks with, a channel
// and often a mode or window, and Out records carry what comes back.
void ParamConvertGetSplitModeIn(const SplitModeQuery* source, SplitModeQuery* destination) {
    CVersionedCopy<SplitModeQuery> copy(source, destination);
    copy.Value(&SplitModeQuery::nChannel);
}

// nMode and nGroup come back together, and SetSplitModeParam sends the same two along with a
// channel.
void ParamConvertGetSplitModeOut(const SplitModeInfo* source, SplitModeInfo* destination) {
    CVersionedCopy<SplitModeInfo> copy(source, destination);
    copy.Value(&SplitModeInfo::nMode);
    copy.Value(&SplitModeInfo::nGroup);
}

void ParamConvertSetSplitModeIn(const SetSplitModeParam* source, SetSplitModeParam* destination) {
    CVersionedCopy<SetSplitModeParam> copy(source, destination);
    copy.Value(&SetSplitModeParam::nChannel);
    copy.Value(&SetSplitModeParam::nMode);
    copy.Value(&SetSplitModeParam::nGroup);
}

// The group count is asked per channel and mode, and SplitGroupCountInfo answers with nCount
// alone.
void ParamConvertSplitGroupCountIn(const SplitGroupCountQuery* source, SplitGroupCountQuery* destination) {
    CVersionedCopy<SplitGroupCountQuery> copy(source, destination);
    copy.Value(&SplitGroupCountQuery::nChannel);
    copy.Value(&SplitGroupCountQuery::nMode);
}

void ParamConvertSplitGroupCountOut(const SplitGroupCountInfo* source, SplitGroupCountInfo* destination) {
    CVersionedCopy<SplitGroupCountInfo> copy(source, destination);
    copy.Value(&SplitGroupCountInfo::nCount);
}

// A split source is addressed by channel and window, and both the answer and the set request carry
// the source as a nested RemoteChannelInfo.
void ParamConvertGetSplitSourceIn(const SplitSourceQuery* source, SplitSourceQuery* destination) {
    CVersionedCopy<SplitSourceQuery> copy(source, destination);
    copy.Value(&SplitSourceQuery::nChannel);
    copy.Value(&SplitSourceQuery::nWindow);
}

void ParamConvertGetSplitSourceOut(const SplitSourceInfo* source, SplitSourceInfo* destination) {
    CVersionedCopy<SplitSourceInfo> copy(source, destination);
    copy.Nested(&SplitSourceInfo::stuSource, ParamConvertRemoteChannelInfo);
}

// nChannel and nWindow are copied before the nested source, matching the pair in the query record.
void ParamConvertSetSplitSourceIn(const SetSplitSourceParam* source, SetSplitSourceParam* destination) {
    CVersionedCopy<SetSplitSourceParam> copy(source, destination);
    copy.Value(&SetSplitSourceParam::nChannel);
    copy.Value(&SetSplitSourceParam::nWindow);
    copy.Nested(&SetSplitSourceParam::stuSource, ParamConvertRemoteChannelInfo);
}
