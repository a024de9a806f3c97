// The configuration library without a device: texts to records and back.
#include <ostrycfg.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// make_unique already value-initialises the record. The memset also zeroes padding bytes, so a
// whole-record memcmp compares only the fields.
template <class Record>
std::unique_ptr<Record> Zeroed() {
    auto r = std::make_unique<Record>();
    std::memset(r.get(), 0, sizeof *r);
    return r;
}

// Returns the packed text up to its first NUL, or "<failed>" when OCFG_Pack returns false. The
// 32768-byte buffer is the default room.
std::string Pack(const char* name, const void* record, uint32_t size, uint32_t bufferSize = 32768) {
    std::vector<char> buffer(bufferSize);
    if (!OCFG_Pack(name, record, size, buffer.data(), bufferSize)) return "<failed>";
    return buffer.data();
}

TEST(Ostrycfg, NetworkTextToRecordAndBack) {
    const char* text =
        R"({"DefaultInterface":"eth0","Hostname":"cam",)"
        R"("eth0":{"IPAddress":"192.168.1.108","SubnetMask":"255.255.255.0","DefaultGateway":"192.168.1.1",)"
        R"("DhcpEnable":true,"MTU":1500,"DnsServers":["8.8.8.8"]},)"
        R"("eth1":{"IPAddress":"10.0.0.2","SubnetMask":"255.0.0.0","DefaultGateway":"10.0.0.1","DhcpEnable":false}})";
    auto r = Zeroed<OCFG_NETWORK>();
    // The last argument is an optional out-value for the bytes used; it is not needed here.
    ASSERT_EQ(OCFG_Parse("Network", text, r.get(), sizeof *r, nullptr), 1);
    // The eth0 and eth1 members of the text become two interface entries.
    ASSERT_EQ(r->nInterfaceNum, 2);
    EXPECT_STREQ(r->szHostName, "cam");
    EXPECT_STREQ(r->stuInterfaces[0].szName, "eth0");
    EXPECT_EQ(r->stuInterfaces[0].bDhcpEnable, 1);
    EXPECT_EQ(r->stuInterfaces[0].nMTU, 1500);
    EXPECT_STREQ(r->stuInterfaces[0].szDnsServers[0], "8.8.8.8");
    EXPECT_STREQ(r->stuInterfaces[1].szGateway, "10.0.0.1");

    // Packed and parsed again, the record is the same.
    const std::string packed = Pack("Network", r.get(), sizeof *r);
    auto again = Zeroed<OCFG_NETWORK>();
    ASSERT_EQ(OCFG_Parse("Network", packed.c_str(), again.get(), sizeof *again, nullptr), 1) << packed;
    // memcmp is meaningful only because both records started fully zeroed.
    EXPECT_EQ(std::memcmp(r.get(), again.get(), sizeof *r), 0) << packed;
}

TEST(Ostrycfg, RefusesWhatWouldBeCutOrMisread) {
    auto net = Zeroed<OCFG_NETWORK>();
    std::string longAddress(300, '1');
    const std::string tooLong = R"({"eth0":{"IPAddress":")" + longAddress + R"("}})";
    struct Case {
        const char* name;
        std::string text;
        uint32_t size;
    } cases[] = {
        {"Network", "{not json", sizeof(OCFG_NETWORK)},
        {"Network", "[1,2]", sizeof(OCFG_NETWORK)},
        {"Network", tooLong, sizeof(OCFG_NETWORK)},
        {"Network", "{}", sizeof(OCFG_NETWORK) - 1},
        {"Nothing", "{}", sizeof(OCFG_NETWORK)},
        {"Encode", R"({"MainFormat":[]})", sizeof(OCFG_ENCODE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // The marker is written again before every case, so each failed parse is checked on its
        // own.
        std::strcpy(net->szHostName, "kept");
        EXPECT_EQ(OCFG_Parse(c.name, c.text.c_str(), net.get(), c.size, nullptr), 0);
        EXPECT_STREQ(net->szHostName, "kept");  // a failed parse leaves the record alone
    }
    // An unterminated field and a text that does not fit the buffer are refused.
    auto r = Zeroed<OCFG_NETWORK>();
    r->nInterfaceNum = 1;
    std::strcpy(r->stuInterfaces[0].szName, "eth0");
    // The same record packs into the default 32768 bytes, which shows that the failures below come
    // from the buffer size and the fields.
    EXPECT_NE(Pack("Network", r.get(), sizeof *r), "<failed>");
    EXPECT_EQ(Pack("Network", r.get(), sizeof *r, 20), "<failed>");
    // szIP is filled to its last byte with no terminator.
    std::memset(r->stuInterfaces[0].szIP, '9', sizeof r->stuInterfaces[0].szIP);
    EXPECT_EQ(Pack("Network", r.get(), sizeof *r), "<failed>");
    r->stuInterfaces[0].szIP[0] = '\0';
    // An interface count of 33 is refused as well.
    r->nInterfaceNum = 33;
    EXPECT_EQ(Pack("Network", r.get(), sizeof *r), "<failed>");
}

TEST(Ostrycfg, AccessFilterLists) {
    auto r = Zeroed<OCFG_ACCESS_FILTER>();
    r->dwSize = sizeof *r;
    r->bEnable = 1;
    // With nMode 1 the record packs as "Type":"TrustList"; the device test below packs nMode 0 as
    // "BannedList".
    r->nMode = 1;
    r->nTrustCount = 1;
    std::strcpy(r->szTrust[0], "1.1.1.1-1.1.1.9");
    r->bTrustEnable[0] = 1;
    const std::string text = Pack("AccessFilter", r.get(), sizeof *r, 262144);
    // Keys come out in sorted order, and the empty BannedList is written all the same.
    EXPECT_EQ(text,
              R"({"BannedList":[],"Enable":true,"TrustList":[{"Address":"1.1.1.1-1.1.1.9","Enable":true}],"Type":"TrustList"})");
    auto back = Zeroed<OCFG_ACCESS_FILTER>();
    ASSERT_EQ(OCFG_Parse("AccessFilter", text.c_str(), back.get(), sizeof *back, nullptr), 1);
    EXPECT_EQ(std::memcmp(r.get(), back.get(), sizeof *r), 0);
}

TEST(Ostrycfg, EncodeAndSmartEncode) {
    const char* text =
        R"({"MainFormat":[{"Video":{"Compression":"H.265","Width":1920,"Height":1080,"FPS":25,"BitRate":4096,"BitRateControl":"CBR"}}]})";
    auto r = Zeroed<OCFG_ENCODE>();
    ASSERT_EQ(OCFG_Parse("Encode", text, r.get(), sizeof *r, nullptr), 1);
    EXPECT_EQ(r->emCompression, OCFG_COMPRESSION_H265);
    r->emCompression = OCFG_COMPRESSION_H264;
    r->emProfile = OCFG_PROFILE_MAIN;
    // The packed keys are sorted, and the Profile set above appears as "Main" next to the H.264
    // compression.
    EXPECT_EQ(Pack("Encode", r.get(), sizeof *r),
              R"({"MainFormat":[{"Video":{"BitRate":4096,"BitRateControl":"CBR","Compression":"H.264","FPS":25,"Height":1080,"Profile":"Main","Width":1920}}]})");
    OCFG_SMART_ENCODE smart{};
    smart.bEnable = 1;
    EXPECT_EQ(Pack("SmartEncode", &smart, sizeof smart), R"({"Enable":true})");
}

}  // namespace
