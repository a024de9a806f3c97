// The host's talk records: starting a talk, one block of talk audio, the talk settings of
// QB_SetDeviceMode and refusing a call. They cross the exported interface as they are; the ones
// with a pointer take their natural layout, the others keep their fixed sizes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quenbry/quenbry.h"

using StartTalkParams = QB_TalkParam;
using SendTalkDataParams = QB_TalkData;
using TalkAudioFormat = QB_TalkAudioFormat;
using TalkVideoFormat = QB_TalkVideoFormat;
using BroadcastAddr = QB_BroadcastAddr;
using TalkRefuseParams = QB_TalkRefuseParam;

static_assert(offsetof(StartTalkParams, szMediaAddr) == 136);
static_assert(offsetof(StartTalkParams, nRtpPort) == 184);
static_assert(offsetof(StartTalkParams, hWnd) + sizeof(void*) == sizeof(StartTalkParams));
static_assert(sizeof(TalkAudioFormat) == 28);
static_assert(sizeof(TalkVideoFormat) == 12);
static_assert(sizeof(BroadcastAddr) == 60);
static_assert(sizeof(TalkRefuseParams) == 8);
