// Converters of the methods that go as a generic request: the encoder writes the "params" of a
// host record, the decoder fills a host record from the answer's "params". An encoder's false
// means the request must not go (QB_ERROR_ENCODE_PARAMS), a decoder's that the answer is unusable
// (QB_ERROR_DECODE_ANSWER). None reads or writes a dwSize.
#pragma once

#include <json/value.h>

#include "quenbry/quenbry.h"

// "RPCTest.autoInspection": nothing to send, nothing to read.
bool EncodeRPCTestAutoInspectionParams(const void* input, Json::Value& params);
bool DecodeRPCTestAutoInspectionResult(const Json::Value& result, void* output);

// "accessControl.getLockStatus" and "accessControl.getHumanNum" for one capsule channel.
bool EncodeAccessControlGetLockStatusParams(const QB_CapsuleChannelQuery& input, Json::Value& params);
bool DecodeAccessControlGetLockStatusResult(const Json::Value& result, QB_CapsuleLockState& output);
bool EncodeAccessControlGetHumanNumParams(const QB_CapsuleChannelQuery& input, Json::Value& params);
bool DecodeAccessControlGetHumanNumResult(const Json::Value& result, QB_CapsuleHumanCount& output);

// "RemoteUpgrader.selectLock": at most 32 channels; none leaves "params" null.
bool EncodeRemoteUpgraderSelectLockParams(const QB_LockUpgradeSelection& input, Json::Value& params);

// "alarm.getDefenceArmMode" (at most 128 channels) and "alarm.getSubSystem": the "State" words.
bool EncodeAlarmGetDefenceArmModeParams(const QB_DefenceArmModeQuery& input, Json::Value& params);
bool DecodeAlarmGetDefenceArmModeResult(const Json::Value& result, QB_ArmModeList& output);
bool DecodeAlarmGetSubSystemResult(const Json::Value& result, QB_ArmModeList& output);

// "redundantPower.getState": false when "state" is no array.
bool DecodeRedundantPowerGetStateResult(const Json::Value& result, QB_RedundantPowerStateList& output);

// "eventManager.notify", "VideoOutput.deliveryFile" and "VideoTalkPeer.remoteTalkControl".
bool EncodeEventManagerNotifyParams(const QB_DeviceNotifyParam& input, Json::Value& params);
bool EncodeVideoOutputDeliveryFileParams(const QB_DeliveryFileParam& input, Json::Value& params);
bool EncodeVideoTalkPeerRemoteTalkControlParams(Json::Value& params, const QB_TalkControlParam& input);

// "userAuth.getClassify": the rights the device knows with their classifications; always true.
bool DecodeUserAuthGetClassifyResult(const Json::Value& result, QB_AuthClassifyList& output);
