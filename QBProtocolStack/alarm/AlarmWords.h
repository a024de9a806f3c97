// The words of the alarm family's enumerations; a word's position is its number.
#pragma once

// Here index 0 is a real word, so mode 0 is "Disarming"; the tables with an empty first word keep
// 0 for no value.
inline constexpr const char* kArmModeWords[] = {"Disarming", "Arming", "ForceArming"};
// Profile 1 is "Outdoor" and profile 4 is "RightNow".
inline constexpr const char* kArmProfileWords[] = {"", "Outdoor", "AtHome", "Whole", "RightNow"};
inline constexpr const char* kBypassModeWords[] = {"", "Bypass", "Normal", "Isolated"};
inline constexpr const char* kDefenceArmModeWords[] = {"", "Arming", "Disarming"};
inline constexpr const char* kDefenceAreaTypeWords[] = {"", "Intime", "Delay", "Fullday"};
// Nineteen words indexed from 0: "DoorMagnetism" is 0 and "OtherSensor" is 18.
inline constexpr const char* kSenseMethodWords[] = {
    "DoorMagnetism", "PassiveInfrared", "GasSensor", "SmokingSensor", "WaterSensor", "ActiveInfrared",
    "GlassSensor", "EmergencySwitch", "ShockSensor", "DoubleMethod", "ThreeMethod", "TempSensor",
    "HumiditySensor", "WindSensor", "CallButton", "GasPressure", "GasConcentration", "GasFlow", "OtherSensor"};
// Index 0 is "All" and "ExAlarmOut" is 5.
inline constexpr const char* kAlarmChannelTypeWords[] = {"All", "AlarmIn", "AlarmOut", "AlarmBell", "ExAlarmIn", "ExAlarmOut"};
// What is sent; the answer spells the keyboard words "KbFault" and "KbTamper".
inline constexpr const char* kFaultTypeWords[] = {"All", "ConnectFault", "BellFault", "KBFault", "KBTamper",
                                                  "SensorShortOut", "SensorTamper"};
// Index 1 is "Bypass" and index 4 is "Alarming".
inline constexpr const char* kDefenceStateWords[] = {"", "Bypass", "Open", "Close", "Alarming"};
// Unlike the other tables, these words are lower case.
inline constexpr const char* kSubSystemStateWords[] = {"", "active", "inactive", "undistributed"};
