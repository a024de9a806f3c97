// What a device's face board reports: its power supplies and batteries, temperature sensors
// and fans, one record per item as the device lists them (the host's records under the
// request layer's names).
#pragma once

#include <cstddef>
#include <cstdint>

#include "quenbry/quenbry.h"

// E_POWER_CURRENT_STATE, E_BATTERY_EXIST and E_BATTERY_STATE: 0 for any word outside them.
enum PowerCurrentState : int32_t {
    kPowerStateUnknown = 0,
    kPowerOverCurrent = QB_POWER_OVER_CURRENT,
    kPowerNormal = QB_POWER_NORMAL,
    kPowerUnderCurrent = QB_POWER_UNDER_CURRENT
};
enum BatteryExist : int32_t { kBatteryExistUnknown = 0, kBatteryExists = QB_BATTERY_EXISTS, kBatteryMissing = QB_BATTERY_MISSING };
enum BatteryState : int32_t { kBatteryStateUnknown = 0, kBatteryNormal = QB_BATTERY_NORMAL, kBatteryLow = QB_BATTERY_LOW };

using PowerItem = QB_PowerSupply;
using BatteryItem = QB_Battery;
using TemperatureItem = QB_TemperatureSensor;
using FanSpeedItem = QB_FanSpeed;
using PowerStateList = QB_PowerState;
using TemperatureList = QB_TemperatureList;
using FanSpeedList = QB_FanSpeedList;

static_assert(sizeof(PowerItem) == 12 && sizeof(BatteryItem) == 20);
static_assert(sizeof(TemperatureItem) == 72 && sizeof(FanSpeedItem) == 72);
static_assert(sizeof(TemperatureList) == 584 && sizeof(FanSpeedList) == 584);
static_assert(offsetof(PowerStateList, nBatteryCount) == 200 && offsetof(PowerStateList, stuBatteries) == 204);
static_assert(sizeof(PowerStateList) == 524);
