/*
 * Copies the talk records (start, data send, refuse, audio and video formats, and the broadcast
 * address) one member per CVersionedCopy call, with no nested records. pData, pfnCallback, pUser
 * and hWnd are handed to Value like the numeric members, and no converter here reads through them.
 */
#include "ParamConvert.h"
#include "VersionedCopy.h"

void ParamConvertStartTalk(const StartTalkParams* source, StartTalkParams* destination) {
    CVersionedCopy<StartTalkParams> copy(source, destination);
    copy.Value(&StartTalkParams::nChannel);
    copy.Text(&StartTalkParams::szAllowedMediaAddr);
    copy.Text(&StartTalkParams::szReserved);
    copy.Text(&StartTalkParams::szMediaAddr);
    copy.Value(&StartTalkParams::nRtpPort);
    copy.Value(&StartTalkParams::pfnCallback);
    copy.Value(&StartTalkParams::pUser);
    copy.Value(&StartTalkParams::nWaitMs);
    copy.Value(&StartTalkParams::hWnd);
}

void ParamConvertSendTalkData(const SendTalkDataParams* source, SendTalkDataParams* destination) {
    CVersionedCopy<SendTalkDataParams> copy(source, destination);
    copy.Value(&SendTalkDataParams::pData);
    copy.Value(&SendTalkDataParams::nLength);
}

void ParamConvertTalkRefuse(const TalkRefuseParams* source, TalkRefuseParams* destination) {
    CVersionedCopy<TalkRefuseParams> copy(source, destination);
    copy.Value(&TalkRefuseParams::nChannel);
}

// Copies five members laid out like AudioEncodeFormat in the network records: type, rate, bits,
// packet period and reserved.
void ParamConvertTalkAudioFormat(const TalkAudioFormat* source, TalkAudioFormat* destination) {
    CVersionedCopy<TalkAudioFormat> copy(source, destination);
    copy.Value(&TalkAudioFormat::nEncodeType);
    copy.Value(&TalkAudioFormat::nSampleRate);
    copy.Value(&TalkAudioFormat::nBitsPerSample);
    copy.Value(&TalkAudioFormat::nPacketPeriod);
    copy.Value(&TalkAudioFormat::nReserved);
}

void ParamConvertTalkVideoFormat(const TalkVideoFormat* source, TalkVideoFormat* destination) {
    CVersionedCopy<TalkVideoFormat> copy(source, destination);
    copy.Value(&TalkVideoFormat::nCompression);
    copy.Value(&TalkVideoFormat::nFrequency);
}

// The broadcast target is a text media address with two ports, the media port and the local one.
void ParamConvertBroadcastAddr(const BroadcastAddr* source, BroadcastAddr* destination) {
    CVersionedCopy<BroadcastAddr> copy(source, destination);
    copy.Text(&BroadcastAddr::szMediaAddr);
    copy.Value(&BroadcastAddr::nMediaPort);
    copy.Value(&BroadcastAddr::nLocalPort);
}
