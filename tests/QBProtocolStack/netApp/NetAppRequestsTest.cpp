// The device's network interfaces with their addresses, and the states of its remote devices.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "netApp/ReqNetAppGetDialInfo.h"
#include "netApp/ReqNetAppGetNetInterfaces.h"
#include "netApp/ReqNetAppGetRemoteDeviceStatus.h"
#include "netApp/ReqNetAppInstance.h"
#include "QBProtocolStack/ReqTestFixture.h"

namespace {

using NetAppRequestsTest = ReqTest;

// All five requests are driven through CReqBase, so one loop checks every body and every refusal:
// a false result returns -1, and text that is not JSON returns kReqInvalidAnswer. Only getDialInfo
// carries params, namely the Name taken from the record given to SetParams.
TEST_F(NetAppRequestsTest, GoldenBodies) {
    CReqNetAppFactoryInstance instance;
    CReqNetAppDestroy destroy;
    CReqNetAppGetNetInterfaces interfaces;
    CReqNetAppGetRemoteDeviceStatus remote;
    NetInterfaceInfo item{};
    std::strcpy(item.szName, "eth1");
    CReqNetAppGetDialInfo dial;
    dial.SetParams(kEnvelope, &item);
    struct Case {
        CReqBase* request;
        const char* method;
        const char* params;
    };
    const Case cases[] = {{&instance, "netApp.factory.instance", ""},
                          {&destroy, "netApp.destroy", ""},
                          {&interfaces, "netApp.getNetInterfaces", ""},
                          {&remote, "netApp.getRemoteDeviceStatus", ""},
                          {&dial, "netApp.getDialInfo", "{ \"Name\" : \"eth1\" }"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // SetEnvelope runs after the dial request's SetParams, and its body still carries the
        // name.
        c.request->SetEnvelope(kEnvelope);
        EXPECT_EQ(EncodeBody(*c.request), EnvelopeBody(c.method, c.params));
        EXPECT_EQ(ParseAnswer(*c.request, R"({"result":false,"params":{}})"), -1);
        EXPECT_EQ(ParseAnswer(*c.request, "nope"), kReqInvalidAnswer);
    }
    CReqNetAppGetDialInfo without;
    without.SetParams(kEnvelope, nullptr);
    // A null interface record leaves the dial request with no body.
    EXPECT_EQ(EncodeBody(without), "<none>");
}

TEST_F(NetAppRequestsTest, Interfaces) {
    CReqNetAppGetNetInterfaces request;
    // The second entry uses loose types to pin down the conversions: Valid 1 reads as true,
    // Virtual "yes" reads as true, the string Speed "54" reads as 0, and the unknown "Extra"
    // member is ignored.
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"netInterface":[
        {"Name":"eth0","Valid":true,"Virtual":false,"Speed":1000,"Type":"Normal","PhysicalAddress":"00:11:22:33:44:55","DHCP":"Working"},
        {"Name":"wlan0","Valid":1,"Virtual":"yes","Speed":"54","ApSSID":"cam-ap","DHCP":"working","Extra":[1]}]}})"),
              0);
    ASSERT_EQ(request.Interfaces().size(), 2u);
    const NetInterfaceInfo& eth = request.Interfaces()[0];
    EXPECT_EQ(eth.dwSize, 516u);
    EXPECT_STREQ(eth.szName, "eth0");
    EXPECT_EQ(eth.bValid, 1);
    EXPECT_EQ(eth.bVirtual, 0);
    EXPECT_EQ(eth.nSpeed, 1000);
    EXPECT_STREQ(eth.szType, "Normal");
    EXPECT_STREQ(eth.szPhysicalAddress, "00:11:22:33:44:55");
    // "Working" maps to DHCP state 1, and "Success" below maps to 2.
    EXPECT_EQ(eth.nDhcpState, 1);
    const NetInterfaceInfo& wlan = request.Interfaces()[1];
    EXPECT_EQ(wlan.bValid, 1);
    EXPECT_EQ(wlan.bVirtual, 1);
    EXPECT_EQ(wlan.nSpeed, 0);
    EXPECT_STREQ(wlan.szApSSID, "cam-ap");
    EXPECT_EQ(wlan.nDhcpState, 0) << "the DHCP word is compared with its case";

    // A second answer replaces the list; "netInterface" as an object gives none.
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"netInterface":{"Name":"eth0"}}})"), 0);
    EXPECT_TRUE(request.Interfaces().empty());
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"netInterface":[{"DHCP":"Success"}]}})"), 0);
    ASSERT_EQ(request.Interfaces().size(), 1u);
    EXPECT_EQ(request.Interfaces()[0].nDhcpState, 2);
    // A false result returns -1 and also clears the list kept from the earlier answer.
    EXPECT_EQ(ParseAnswer(request, R"({"result":false})"), -1);
    EXPECT_TRUE(request.Interfaces().empty());
}

// The request writes into the record passed to SetParams, so that record must outlive the parse.
// Fields the answer lacks, such as the name, keep their values.
TEST_F(NetAppRequestsTest, DialInfoWritesTheInterfaceRecord) {
    NetInterfaceInfo item{};
    item.dwSize = sizeof item;
    std::strcpy(item.szName, "eth0");
    CReqNetAppGetDialInfo request;
    request.SetParams(kEnvelope, &item);
    const std::string longAddress(60, '1');
    ASSERT_EQ(ParseAnswer(request, "{\"result\":true,\"params\":{\"IPAddress\":\"" + longAddress +
                                       "\",\"SubnetMask\":\"255.255.255.0\",\"DefaultGateway\":\"192.168.1.1\","
                                       "\"DnsServers\":[\"8.8.8.8\",\"8.8.4.4\",\"1.1.1.1\"],\"Vendor\":\"Acme\"}}"),
              0);
    // The 60-character address is cut to 47 characters.
    EXPECT_EQ(std::string(item.szIPAddress), std::string(47, '1'));
    EXPECT_STREQ(item.szSubnetMask, "255.255.255.0");
    EXPECT_STREQ(item.szDefaultGateway, "192.168.1.1");
    EXPECT_STREQ(item.szDnsServers[0], "8.8.8.8");
    EXPECT_STREQ(item.szDnsServers[1], "8.8.4.4");
    EXPECT_STREQ(item.szVendor, "Acme");
    EXPECT_STREQ(item.szName, "eth0");

    // An address that is not ASCII is cut before a character, never inside one.
    const std::string wide = std::string(46, 'a') + "\u00e9";
    // The 46 ASCII bytes plus the two UTF-8 bytes of "é" come to 48, which is more than the 47
    // kept, so the cut falls before "é" and leaves 46.
    ASSERT_EQ(ParseAnswer(request, "{\"result\":true,\"params\":{\"IPAddress\":\"" + wide + "\"}}"), 0);
    EXPECT_EQ(std::string(item.szIPAddress), std::string(46, 'a'));

    // "params" that is no object writes nothing.
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":[1]})"), 0);
    // The address from the earlier answer survives.
    EXPECT_EQ(std::string(item.szIPAddress), std::string(46, 'a'));
}

TEST_F(NetAppRequestsTest, RemoteDeviceStates) {
    CReqNetAppGetRemoteDeviceStatus request;
    ASSERT_EQ(ParseAnswer(request, R"({"result":true,"params":{"status":[
        {"Device":"remote-1","Online":true,"Error":3},{"Device":"remote-2","Online":false},{}]}})"),
              0);
    // Each status entry reports a 76-byte record. An empty object still gives an entry, with an
    // empty device name, and a null status list below clears the earlier entries.
    ASSERT_EQ(request.Devices().size(), 3u);
    EXPECT_EQ(request.Devices()[0].dwSize, 76u);
    EXPECT_STREQ(request.Devices()[0].szDevice, "remote-1");
    EXPECT_EQ(request.Devices()[0].bOnline, 1);
    EXPECT_EQ(request.Devices()[0].nError, 3u);
    EXPECT_EQ(request.Devices()[1].bOnline, 0);
    EXPECT_STREQ(request.Devices()[2].szDevice, "");
    EXPECT_EQ(ParseAnswer(request, R"({"result":true,"params":{"status":null}})"), 0);
    EXPECT_TRUE(request.Devices().empty());
}

}  // namespace
