/*
 * Checks ConnectTcp against a loopback listener on a port the kernel picks. By numeric address and
 * by name, it must return a descriptor and a loopback address text. For a port just closed, an
 * empty host or a null host, it must return a negative descriptor.
 */
#include "streaming/TcpConnect.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Tornil::Flumetsvr::ConnectTcp;

namespace {

// A listening loopback socket; Port() 0 when it could not be made.
struct Listener {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Listener() {
        // Leaving sin_port at zero lets bind pick a free port, which Port then reads back with
        // getsockname.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Listener() {
        if (fd >= 0) ::close(fd);
    }
    uint16_t Port() const {
        sockaddr_in a{};
        socklen_t length = sizeof a;
        if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) return 0;
        return ntohs(a.sin_port);
    }
};

}  // namespace

TEST(TcpConnect, ConnectsByNameOrAddressAndFailsOnRefusalOrNoHostText) {
    Listener listener;
    ASSERT_NE(listener.Port(), 0);
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const auto c = ConnectTcp(host, listener.Port(), 2000, -1);
        ASSERT_GE(c.fd, 0) << host;
        // Either loopback form is accepted for the address text.
        EXPECT_TRUE(c.address == "127.0.0.1" || c.address == "::1") << c.address;
        ::close(c.fd);
    }

    uint16_t closedPort = 0;
    {
        Listener gone;  // a port that was just free and is now closed again
        closedPort = gone.Port();
    }
    // The port was free a moment ago and nothing listens on it now, so the connection is refused.
    EXPECT_LT(ConnectTcp("127.0.0.1", closedPort, 2000, -1).fd, 0);
    EXPECT_LT(ConnectTcp("", listener.Port(), 2000, -1).fd, 0);
    EXPECT_LT(ConnectTcp(nullptr, listener.Port(), 2000, -1).fd, 0);
}
