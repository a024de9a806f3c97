// What a device's face board reports: its power supplies and batteries, temperature sensors
// and fans, one record per item as the device lists them.
#pragma once

#include <cstdint>

// E_POWER_CURRENT_STATE, E_BATTERY_EXIST and E_BATTERY_STATE: 0 for any word outside them.
enum PowerCurrentState : int32_t { kPowerStateUnknown = 0, kPowerOverCurrent = 1, kPowerNormal = 2, kPowerUnderCurrent = 3 };
enum BatteryExist : int32_t { kBatteryExistUnknown = 0, kBatteryExists = 1, kBatteryMissing = 2 };
enum BatteryState : int32_t { kBatteryStateUnknown = 0, kBatteryNormal = 1, kBatteryLow = 2 };

struct PowerItem {
    uint32_t dwSize;
    int32_t Switch;          // 1 on, 0 off
    int32_t CurrentState;
};

struct BatteryItem {
    uint32_t dwSize;
    int32_t Percent;
    int32_t Charging;
    int32_t BatExist;
    int32_t State;
};

struct TemperatureItem {
    uint32_t dwSize;
    char Name[64];
    float Value;
};

struct FanSpeedItem {
    uint32_t dwSize;
    char Name[64];
    int32_t Speed;
};

static_assert(sizeof(PowerItem) == 12 && sizeof(BatteryItem) == 20);
static_assert(sizeof(TemperatureItem) == 72 && sizeof(FanSpeedItem) == 72);
