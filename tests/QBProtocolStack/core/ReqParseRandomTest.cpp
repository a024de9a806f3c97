// A bounded run of the fuzz body on every build: random bytes, and mutations of answers that
// reach deeper into the decoders than random bytes would.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "QBProtocolStack/core/ReqParseFuzz.h"

namespace {

// Well-formed answers and one 32-byte binary block containing zero bytes. These get past the first
// checks of the readers, so mutations of them exercise method lists, login errors, event stream
// codes, door answers and odd numbers such as 2.5e300, 1e40 and a negative UTC.
const char* const kSeeds[] = {
    R"({"result":true,"params":{"method":["a.b","c.d"]}})",
    R"({"result":false,"session":1,"error":{"code":268632079},"params":{"realm":"r","random":"x","encryption":"Default","mac":"00:11"}})",
    R"({"result":12,"params":{"timeout":10}})",
    R"({"id":1,"result":[{"a":[1,2.5e300,"\u0000\/"]},null,true]})",
    R"({"method":"client.notifyEventStream","params":{"SID":1,"eventList":[{"Code":"AlarmClear","Index":1,"Action":"Start","Data":{"UTC":1551945900,"UTCMS":5}},{"Code":"HumanTumbleInside","Action":"Pulse","Data":{"UTC":-1}},{"Code":"VideoMotion"},{"Code":"Upgrade","Data":{}},{"Code":"Bogus"}]}})",
    R"({"method":"client.notifyEventStream","params":{"eventList":[{"Code":"AccessControl","Data":{"Name":"D","Method":8,"CardNo":"1","SnapURL":"u","UTC":5}},{"Code":"ModuleLost","Index":2,"Data":{"Addr":[1,2,3],"Type":"M-BUS","Online":true}},{"Code":"Fingerprint","Data":{"FingerprintPacket":{"Length":4,"Count":9}}},{"Code":"StorageLowSpace","Data":{"Total":1e19,"Free":-2.5,"Group":"g"}},{"Code":"AutoInspection","Data":{"StartTime":"2019-03-07 08:05:00","CheckResult":true}}]}})",
    R"({"method":"client.notifyEventStream","params":{"eventList":[{"Code":"Invite","Data":{"Caller":"Platform","RemoteDevice":{"Address":"a","Port":1,"UserName":"u"}}},{"Code":"DoorNotClosedLongTime","Data":{"PTS":1.5,"UTC":4294967295}},{"Code":"Upgrade","Action":"Start","Data":{"State":"Failed"}},{"Code":"AlarmCutLine","Action":"Stop","Data":{}},{"Code":"TemperatureAlarm","Data":{"Range":[1e40,-1e40]}}]}})",
    R"({"result":true,"params":{"SID":5,"mode":"Normal","Info":{"status":"Open"},"caps":{"BeepEnable":true,"AccessControlChannels":2},"version":{"Version":"v","BuildDate":"2019-03-07 08:05:00"}}})",
    "\xB0\x00\x00\x00\x00\x00\x00\x00\x01\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x88\x13\x00\x00\x00\x00\x00\x00\x00\x00\x00",
};

TEST(ReqParseRandomTest, ArbitraryBytesNeverCrashTheReaders) {
    // A fixed seed makes every run feed the same inputs, so a failure repeats.
    std::mt19937 random(20240607);
    std::vector<uint8_t> bytes;
    for (int round = 0; round < 1500; ++round) {
        // Lengths run from 0 to 299, so empty input is covered too.
        bytes.resize(random() % 300);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        FuzzRequestParsers(bytes.data(), bytes.size());
    }
    for (const char* seed : kSeeds) {
        // The binary seed holds zero bytes, so it is copied with its explicit length of 32; the
        // text seeds end at their terminator.
        const std::string base = seed[0] == '\xB0' ? std::string(seed, 32) : std::string(seed);
        FuzzRequestParsers(reinterpret_cast<const uint8_t*>(base.data()), base.size());
        // Each of the 300 mutations starts again from the unmodified base.
        for (int round = 0; round < 300; ++round) {
            std::string mutated = base;
            const int edits = 1 + static_cast<int>(random() % 4);
            // The empty check stops editing once erasures have emptied the string; otherwise
            // random() % size would divide by zero.
            for (int e = 0; e < edits && !mutated.empty(); ++e) {
                const size_t at = random() % mutated.size();
                switch (random() % 3) {
                case 0: mutated[at] = static_cast<char>(random()); break;
                // Erases 1 to 8 bytes; std::string::erase clamps a count that runs past the end.
                case 1: mutated.erase(at, 1 + random() % 8); break;
                // Inserts one of nine JSON-significant characters, keeping the text close enough
                // to JSON to reach the decoders.
                default: mutated.insert(at, 1, "{}[]\",:0\\"[random() % 9]); break;
                }
            }
            FuzzRequestParsers(reinterpret_cast<const uint8_t*>(mutated.data()), mutated.size());
        }
    }
}

}  // namespace
