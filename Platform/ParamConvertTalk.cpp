#include "ParamConvert.h"
#include "VersionedCopy.h"

void ParamConvertStartTalk(const StartTalkParams* source, StartTalkParams* destination) {
    CVersionedCopy<StartTalkParams> copy(source, destination);
    copy.Value(&StartTalkParams::channel);
    copy.Text(&StartTalkParams::text1);
    copy.Text(&StartTalkParams::text2);
    copy.Text(&StartTalkParams::mediaAddr);
    copy.Value(&StartTalkParams::rtpPort);
    copy.Value(&StartTalkParams::word2);
    copy.Value(&StartTalkParams::word3);
    copy.Value(&StartTalkParams::waitTime);
    copy.Value(&StartTalkParams::word5);
}

void ParamConvertSendTalkData(const SendTalkDataParams* source, SendTalkDataParams* destination) {
    CVersionedCopy<SendTalkDataParams> copy(source, destination);
    copy.Value(&SendTalkDataParams::data);
    copy.Value(&SendTalkDataParams::length);
}

void ParamConvertTalkRefuse(const TalkRefuseParams* source, TalkRefuseParams* destination) {
    CVersionedCopy<TalkRefuseParams> copy(source, destination);
    copy.Value(&TalkRefuseParams::channel);
}
