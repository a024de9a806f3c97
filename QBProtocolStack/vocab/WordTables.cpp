/*
 * Maps protocol words for sensors, disks, stream errors, tour modes, stream types and vendors to
 * SDK numbers, and keeps a sorted table of record sizes per analysis event type. Most lookups go
 * through Find, a linear ASCII case-insensitive search that returns the first matching row or
 * null. Each public function turns a miss into its own default. Disk types can also match by
 * prefix. Analysis event names go to the shared event-code dictionary, whose match is
 * case-sensitive.
 */
#include "vocab/WordTables.h"

#include "vocab/EventCodeDictionary.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

template <class Number>
struct Word {
    const char* name;
    Number number;
};

bool SameWord(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Compares only the first strlen(prefix) characters, so "NASFTP-x" begins with "NASFTP-".
bool BeginsWith(const char* text, const char* prefix) { return strncasecmp(text, prefix, std::strlen(prefix)) == 0; }

template <class Number, size_t N>
const Word<Number>* Find(const Word<Number> (&table)[N], const char* name) {
    // A null name matches nothing, and each caller turns that into its own default.
    if (name == nullptr) return nullptr;
    for (const Word<Number>& w : table) {
        if (SameWord(w.name, name)) return &w;
    }
    return nullptr;
}

constexpr Word<int32_t> kSensorTypes[] = {
    {"DoorMagnetism", 0}, {"PassiveInfrared", 1}, {"GasSensor", 2}, {"SmokingSensor", 3},
    {"WaterSensor", 4}, {"ActiveInfrared", 5}, {"GlassSensor", 6}, {"EmergencySwitch", 7},
    {"ShockSensor", 8}, {"DoubleMethod", 9}, {"ThreeMethod", 10}, {"TempSensor", 11},
    {"HumiditySensor", 12}, {"WindSensor", 13}, {"CallButton", 14}, {"GasPressure", 15},
    {"GasConcentration", 16}, {"GasFlow", 17}, {"OtherSensor", 18}, {"Oil", 19},
    {"MileageSensor", 20}, {"UrgencyButton", 21}, {"Steal", 22}, {"Perimeter", 23},
    {"PreventRemove", 24}, {"DoorBell", 25}, {"AlterVolt", 26}, {"DirectVolt", 27},
    {"AlterCur", 28}, {"DirectCur", 29}, {"RSUGeneral", 30}, {"RSUDoor", 31},
    {"RSUPowerOff", 32}, {"Temp1500", 33}, {"TempDS18B20", 34}, {"Humidity1500", 35},
    {"Infrared", 36}, {"FireAlarm", 37}, {"CO2", 38}, {"Sound", 39},
    {"PM25", 40}, {"SF6", 41}, {"O3", 42}, {"AmbientLight", 43},
};

constexpr Word<int32_t> kSensorUnits[] = {{"Centigrade", 0}, {"Fahrenheit", 1}, {"m/s", 2}, {"Percent", 3}};

constexpr Word<int32_t> kDiskTypesExact[] = {
    {"ReadOnly", 0x1002}, {"Redundant", 0x1003}, {"Backup", 0x1004}, {"DrawFrame", 0x1005},
};

// Each word here matches any name that begins with it; StringToDiskType also tests ReadWrite
// first, ahead of the exact names.
constexpr Word<int32_t> kDiskTypePrefixes[] = {
    {"ReadWrite", 0x1001}, {"NASFTP-", 0x1006}, {"NASNFS-", 0x1007}, {"NASSMB-", 0x1008},
    {"NASISCSI-", 0x1009}, {"NASCloud-", 0x100A},
};

constexpr Word<int32_t> kStreamErrors[] = {
    {"Disconnect", 1}, {"ChannelNotExist", 2}, {"LoginOverTime", 3}, {"NoVideo", 4},
    {"NoRight", 5}, {"PlatformLoginFailed", 6}, {"PlatformDisconnect", 7}, {"GetStreamOverTime", 8},
    {"NoEnoughStream", 9}, {"DecodeStreamFailed", 10}, {"OffLine", 11},
};

// Two words lead to each mode, and an unlisted word gives 2 in TourModeFromString.
constexpr Word<int32_t> kTourModes[] = {{"Rotation", 0}, {"Tour", 0}, {"Real", 1}, {"RealTime", 1}};

// The position is the stream type number used by both StreamTypeIndex functions, and std::size
// bounds the index to these 10 entries.
constexpr const char* kStreamTypes[10] = {"",       "Main",   "Extra1", "Extra2",  "Extra3",
                                          "Snapshot", "Object", "Auto",   "Preview", "None"};

// The codes are not contiguous: 55, 67 to 78 and 80 to 83 have no row, so VendorCodeToName returns
// false for them.
constexpr Word<uint8_t> kVendors[] = {
    {"Private", 0}, {"AEBell", 1}, {"Panasonic", 2}, {"Sony", 3}, {"Dynacolor", 4},
    {"TCWS", 5}, {"Samsung", 6}, {"YOKO", 7}, {"AXIS", 8}, {"SANYO", 9},
    {"Bosch", 10}, {"Pelco", 11}, {"Provideo", 12}, {"ACTi", 13}, {"Vivotek", 14},
    {"Arecont", 15}, {"PrivateEH", 16}, {"IMatek", 17}, {"Shany", 18}, {"VideoTrec", 19},
    {"Ura", 20}, {"Bticino", 21}, {"Onvif", 22}, {"Shepherd", 23}, {"Yaan", 24},
    {"Airpop", 25}, {"TYCO", 26}, {"Xunmei", 27}, {"HIKVISION", 28}, {"LG", 29},
    {"Aoqiman", 30}, {"BaoKang", 31}, {"Watchnet", 32}, {"Xvision", 33}, {"Fusitsu", 34},
    {"Canon", 35}, {"GE", 36}, {"Basler", 37}, {"Patro", 38}, {"CPKNC", 39},
    {"CPRNC", 40}, {"CPUNC", 41}, {"CPPLUS", 42}, {"XunmeiS", 43}, {"GDDW", 44},
    {"PSIA", 45}, {"GB2818", 46}, {"GDYX", 47}, {"General", 48}, {"CPUNR", 49},
    {"CPUAR", 50}, {"AIRLIVE", 51}, {"NPE", 52}, {"AXVIEW", 53}, {"DFWL", 54},
    // 55 is not used.
    {"HYUNDAI", 56}, {"Aphd", 57}, {"WELLTRANS", 58}, {"CDJF", 59}, {"JVC", 60},
    {"INFINOVA", 61}, {"ADT", 62}, {"SIVIDI", 63}, {"CPUNP", 64}, {"HX", 65},
    {"TJGS", 66}, {"Multicast", 79}, {"RVi", 84},
};

// AnalysisEventRecordSize runs lower_bound over kRecordSizes, so the rows must stay ascending by
// type; a row out of place can make a listed type read as 0.
struct RecordSize {
    int32_t type;
    uint32_t size;
};

// Sorted by type.
constexpr RecordSize kRecordSizes[] = {
    {2, 341944}, {3, 341960}, {4, 341444}, {5, 341944}, {6, 341952}, {7, 341952}, {8, 341440},
    {9, 341960}, {10, 341440}, {11, 341468}, {12, 341444}, {13, 341444}, {14, 341448}, {15, 341444},
    {16, 341484}, {19, 341608}, {21, 347232}, {22, 341436}, {23, 345888}, {24, 346064}, {26, 343096},
    {27, 341452}, {256, 341772}, {257, 341604}, {258, 341612}, {259, 341604}, {260, 341604}, {261, 341928},
    {262, 341288}, {263, 341288}, {264, 341452}, {265, 341604}, {266, 341604}, {267, 341440}, {270, 341604},
    {271, 341276}, {272, 341440}, {273, 132}, {274, 341952}, {275, 342096}, {277, 341944}, {278, 341944},
    {279, 341292}, {283, 341604}, {286, 341888}, {287, 342112}, {288, 341440}, {289, 341440}, {291, 341296},
    {292, 341444}, {293, 341604}, {294, 339228}, {296, 341920}, {297, 342192}, {298, 341288}, {299, 341444},
    {300, 341444}, {301, 341444}, {302, 341444}, {303, 341452}, {308, 341276}, {312, 341312}, {313, 341276},
    {314, 341276}, {315, 341772}, {316, 341280}, {341, 341608}, {342, 341936}, {343, 341960}, {351, 341928},
    {359, 341632}, {362, 341448}, {366, 341784}, {372, 342136}, {514, 341920}, {525, 342136}, {526, 342136},
    {527, 342148}, {529, 341484}, {530, 341928}, {535, 342064}, {538, 341444}, {539, 341444},
};

}  // namespace

void StringToSensorType(const char* name, int32_t* type) {
    if (type == nullptr) return;
    // A null or unlisted name stores -1, and a null output pointer means nothing is written.
    const auto* w = Find(kSensorTypes, name);
    *type = w ? w->number : -1;
}

void StringToSensorUnit(const char* name, int32_t* unit) {
    if (unit == nullptr) return;
    const auto* w = Find(kSensorUnits, name);
    *unit = w ? w->number : -1;
}

int32_t StringToDiskType(const char* name) {
    if (name == nullptr) return 0;
    // Tested before the exact names, so "ReadWrite" and anything that begins with it give 0x1001.
    if (BeginsWith(name, "ReadWrite")) return 0x1001;
    // Example: "Backup" gives 0x1004 here, while "BackupX" misses both tables and gives 0.
    if (const auto* w = Find(kDiskTypesExact, name)) return w->number;
    for (const auto& w : kDiskTypePrefixes) {
        // Example: "NASSMB-share" matches the "NASSMB-" row and gives 0x1008.
        if (BeginsWith(name, w.name)) return w.number;
    }
    return 0;
}

int32_t StreamErrorNameToCode(const char* name) {
    const auto* w = Find(kStreamErrors, name);
    // A null or unlisted name gives 12, one past the last listed code.
    return w ? w->number : 12;
}

// The whole word must match, ignoring ASCII case; null is false.
bool IsSucceededText(const char* text) { return text != nullptr && SameWord(text, "Successed"); }

int32_t TourModeFromString(const char* text) {
    const auto* w = Find(kTourModes, text);
    return w ? w->number : 2;
}

int32_t StreamTypeIndexFromName(const char* name) {
    if (name == nullptr) return 0;
    // Null or no match gives 0, the same as the first entry.
    for (int32_t i = 0; i < int32_t(std::size(kStreamTypes)); ++i) {
        if (SameWord(kStreamTypes[i], name)) return i;
    }
    return 0;
}

std::string StreamTypeIndexToName(const uint32_t* index) {
    // Null or an out-of-range index gives an empty std::string.
    if (index == nullptr || *index >= std::size(kStreamTypes)) return {};
    return kStreamTypes[*index];
}

uint8_t VendorNameToCode(const char* name) {
    const auto* w = Find(kVendors, name);
    // A miss gives 0, the same code as "Private".
    return w ? w->number : 0;
}

bool VendorCodeToName(uint8_t code, char* target, int32_t targetSize) {
    if (target == nullptr || targetSize < 1) return false;
    for (const auto& w : kVendors) {
        if (w.number != code) continue;
        // Cuts the name to targetSize-1 characters and always terminates it: "Private" with
        // targetSize 4 gives "Pri". A code with no row returns false and writes nothing.
        const size_t n = std::min(std::strlen(w.name), size_t(targetSize) - 1);
        std::memcpy(target, w.name, n);
        target[n] = '\0';
        return true;
    }
    return false;
}

uint32_t AnalysisEventRecordSize(int32_t analysisEventType) {
    const auto* end = std::end(kRecordSizes);
    // Example: 273 gives 132, while 25 lands on the row for 26 and, as the types differ, gives 0.
    const auto* it = std::lower_bound(std::begin(kRecordSizes), end, analysisEventType,
                                      [](const RecordSize& r, int32_t type) { return r.type < type; });
    return it != end && it->type == analysisEventType ? it->size : 0;
}

uint32_t AnalysisEventTypeByName(const char* name) {
    if (!name) return 0;
    // Unlike the other lookups in this file, this match is case-sensitive; a miss gives 0.
    const CEventCodeDictionary* dictionary = CEventCodeDictionary::GetInstance();
    return dictionary ? dictionary->GetAnalysisEventType(name) : 0;
}
