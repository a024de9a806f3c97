// A logged-in device for tests of the device module, made the simple way until the login code
// exists: a real connection to the emulator, the two login stages with the login request class,
// and the device published in the module's list the way the login will publish it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "device/Device.h"
#include "device/DeviceFunMdl.h"
#include "OsWrappers.h"
#include "global/ReqGlobalLogin.h"
#include "Net/TcpSocket.h"

namespace dispatchtest {

struct LoggedInDevice {
    CDevice* device = nullptr;
    LoginHandle handle = nullptr;
};

// One login stage on the connection: its parsed result, or resultFlag 0 and loginError -2 when
// no answer came.
inline GlobalLoginResult LoginStage(CTcpSocket* connection, const GlobalLoginParam& param) {
    CReqGlobalLogin login;
    login.SetParams(param);
    uint32_t length = 0;
    auto packet = login.EncodePacket(length);
    GlobalLoginResult failed{};
    failed.loginError = -2;
    if (!packet) return failed;
    // The stage packets carry the stage number as their request id.
    connection->Receiver().ExpectLoginAnswer(static_cast<uint32_t>(param.stage));
    if (connection->Send(packet.get(), static_cast<int32_t>(length)) != 1) return failed;
    if (OsWaitEvent(connection->Receiver().LoginEvent(), 5000) != kWaitObject0) return failed;
    OsResetEvent(connection->Receiver().LoginEvent());
    char answer[kLoginAnswerCapacity + 1] = {};
    const int32_t n = connection->Receiver().CopyLoginAnswer(reinterpret_cast<uint8_t*>(answer), sizeof answer);
    if (n <= 0 || login.Parse(answer, static_cast<uint32_t>(n)) != 0) return failed;
    return login.Result();
}

// Connects to 127.0.0.1:port, logs in as user/password and lists the device in the module.
// An empty result (and a test failure) when any step fails.
inline LoggedInDevice LogIn(CDeviceFunMdl& module, uint16_t port, const char* user, const char* password,
                            HostDisconnectCallback callback = nullptr, void* userValue = nullptr) {
    TcpConnectParam block;
    std::snprintf(block.address, sizeof block.address, "127.0.0.1");
    block.port = port;
    block.recvBufferSize = 256000;
    block.connectTimeout = 2000;
    block.connectAttempts = 2;
    CTcpSocket* connection = CreateTcpConnection(&block);
    EXPECT_NE(connection, nullptr);
    if (!connection) return {};
    // The login answers arrive through the router's capture before a device exists.
    connection->SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);

    GlobalLoginParam param{};
    param.userName = user;
    param.password = password;
    param.stage = kLoginStageFirst;
    const GlobalLoginResult first = LoginStage(connection, param);
    EXPECT_EQ(first.loginError, kLoginErrorNeedDigest);
    param.stage = kLoginStageSecond;
    param.challenge = first.challenge;
    param.sessionId = first.sessionId;
    const GlobalLoginResult second = LoginStage(connection, param);
    EXPECT_EQ(second.resultFlag, 1u);
    if (second.resultFlag != 1) {
        delete connection;
        return {};
    }

    auto* device = new CDevice(nullptr, connection, "127.0.0.1", port, user, password, first.sessionId,
                               &CDeviceFunMdl::OnDeviceDisconnect, &CDeviceFunMdl::OnReleaseRequest, &module);
    connection->SetCallbacks(OnDeviceConnectionLost, OnDeviceConnectionRestored, RoutePacket, OnDeviceBytesReceived,
                             device);
    LoggedInDevice result{device, module.Registry()->NewLoginHandle()};
    module.Registry()->AddDevice(device, result.handle, callback, userValue);
    device->Release();  // the list keeps its own reference
    return result;
}

}  // namespace dispatchtest
