/*
 * Serves a fake device over loopback TCP: the constructor maps shared counters, binds a listener
 * to a kernel-chosen port and opens a stop pipe, then runs Serve on a thread or in a forked child.
 * Serve runs one epoll loop over the listener, the pipe's read end and every accepted socket. It
 * cuts each connection's input into packets with 32-byte headers, answers each with MakeTnipPacket
 * and flushes. The destructor closes the pipe's write end, which ends the loop, and waits for it
 * before releasing the counters Serve writes.
 */
#include "MinimalPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

namespace {

// The text after "\"id\"" and its colon up to the next comma or brace: the request's JSON id.
std::string JsonId(const char* body, size_t length) {
    const std::string_view text(body, length);
    const size_t at = text.find("\"id\"");
    if (at == std::string_view::npos) return "0";
    // The search starts 4 bytes on, just past the quoted key, and skips spaces and colons: in
    // `"id": 7,` it lands on 7 and the id is "7". With no comma or brace after it, the count
    // passed to substr is huge, so the id runs to the end of the body.
    const size_t start = text.find_first_not_of(" :", at + 4);
    if (start == std::string_view::npos) return "0";
    return std::string(text.substr(start, text.find_first_of(",}", start) - start));
}

struct Connection {
    std::string in;
    std::string out;
    uint32_t session = 0;
};

// Sends until the buffer is empty or a send makes no progress. MSG_NOSIGNAL makes a send to a
// closed client return an error instead of raising SIGPIPE.
void Flush(int s, Connection& c) {
    while (!c.out.empty()) {
        const ssize_t n = send(s, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n <= 0) return;  // the rest goes when the socket is writable (rare: answers are small)
        c.out.erase(0, static_cast<size_t>(n));
    }
}

}  // namespace

std::string MakeTnipPacket(uint32_t session, uint32_t requestId, const std::string& body) {
    // Host-order words: header length 32, the tag, session, request id and the body size in words
    // 4 and 6. Serve reads word 4 as the body length and word 3 as the request id, so a 10-byte
    // body gives a 42-byte packet.
    uint32_t header[8] = {32, 0, session, requestId, static_cast<uint32_t>(body.size()), 0,
                          static_cast<uint32_t>(body.size()), 0};
    std::memcpy(&header[1], "TNIP", 4);
    std::string packet(reinterpret_cast<const char*>(header), sizeof header);
    packet += body;
    return packet;
}

MinimalPeer::MinimalPeer(Where where) {
    // A shared anonymous mapping survives fork, so the parent's KeepAlives and Requests see the
    // child's increments.
    void* shared = mmap(nullptr, sizeof(Counters), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    m_counters = new (shared) Counters;
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed port asks the kernel for a free one, which getsockname then reads back.
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listener, 4096);
    socklen_t length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    int ends[2];
    (void)!pipe2(ends, O_CLOEXEC);
    m_stopFd = ends[0];
    m_stopWrite = ends[1];
    if (where == Where::ChildProcess) {
        m_child = fork();
        if (m_child == 0) {
            // Only its own listener and stop pipe: another peer's stop pipe kept open here
            // would keep that peer from ever seeing its end.
            const int last = static_cast<int>(sysconf(_SC_OPEN_MAX));
            // This also closes this peer's own write end, so the parent's close in the destructor
            // is the last one and does reach the child.
            for (int fd = 3; fd < last; ++fd)
                if (fd != m_listener && fd != m_stopFd) close(fd);
            Serve();
            _exit(0);
        }
        // Only the child serves, so the parent drops both ends that Serve uses and keeps the write
        // end and the counters.
        close(m_listener);
        close(m_stopFd);
        m_listener = m_stopFd = -1;
        return;
    }
    m_thread = std::thread([this] { Serve(); });
}

MinimalPeer::~MinimalPeer() {
    close(m_stopWrite);  // the serving loop sees the pipe's end
    if (m_thread.joinable()) m_thread.join();
    // Closes the descriptors and unmaps the counters only after the serving thread or child has
    // finished using them.
    if (m_child > 0) waitpid(m_child, nullptr, 0);
    if (m_listener >= 0) close(m_listener);
    if (m_stopFd >= 0) close(m_stopFd);
    m_counters->~Counters();
    munmap(m_counters, sizeof(Counters));
}

void MinimalPeer::Serve() {
    // A function-level static, so every peer serving on a thread in one process draws from the
    // same count; a forked child counts on in its own copy.
    static std::atomic<uint32_t> sessions{1000};
    const int epoll = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = m_listener;
    epoll_ctl(epoll, EPOLL_CTL_ADD, m_listener, &event);
    event.data.fd = m_stopFd;
    epoll_ctl(epoll, EPOLL_CTL_ADD, m_stopFd, &event);
    std::unordered_map<int, Connection> connections;
    std::unique_ptr<char[]> buffer(new char[65536]);
    epoll_event ready[256];
    for (bool stop = false; !stop;) {
        const int n = epoll_wait(epoll, ready, 256, -1);
        for (int i = 0; i < n; ++i) {
            const int s = ready[i].data.fd;
            if (s == m_stopFd) {
                stop = true;
                continue;
            }
            if (s == m_listener) {
                // The listener is non-blocking, so this accepts every pending connection and stops
                // when accept4 fails because none is left.
                for (int a; (a = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                    const int one = 1;
                    setsockopt(a, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    // Creates an empty entry for the socket; the found check below ignores events
                    // on sockets without one.
                    connections[a];
                    event.data.fd = a;
                    epoll_ctl(epoll, EPOLL_CTL_ADD, a, &event);
                }
                continue;
            }
            auto found = connections.find(s);
            if (found == connections.end()) continue;
            Connection& c = found->second;
            // One receive per event; readiness is level-triggered, so anything still unread raises
            // the event again.
            const ssize_t got = recv(s, buffer.get(), 65536, 0);
            bool closing = got <= 0;
            if (got > 0) c.in.append(buffer.get(), static_cast<size_t>(got));
            size_t at = 0;
            while (!closing && c.in.size() - at >= 32) {
                uint32_t header[8];
                std::memcpy(header, c.in.data() + at, sizeof header);
                // Widening to size_t keeps 32 plus a large length from wrapping. With 50 bytes
                // held and a length of 30, 62 are needed, so the loop waits for the next receive.
                if (c.in.size() - at < 32 + size_t{header[4]}) break;
                const char* body = c.in.data() + at + 32;
                const std::string_view text(body, header[4]);
                at += 32 + size_t{header[4]};
                m_counters->requests.fetch_add(1, std::memory_order_relaxed);
                if (text.find("\"global.login\"") != std::string_view::npos) {
                    // Request id 1 gets a new session and a refusal carrying it; a later login on
                    // the same connection is accepted with id 2.
                    if (header[3] == 1) {
                        c.session = sessions++;
                        c.out += MakeTnipPacket(c.session, 1,
                                                "{\"error\":{\"code\":268632079},\"params\":{\"encryption\":\"Default\","
                                                "\"random\":\"r\",\"realm\":\"peer\"},\"result\":false,\"session\":" +
                                                    std::to_string(c.session) + "}");
                    } else {
                        c.out += MakeTnipPacket(c.session, 2,
                                                "{\"result\":true,\"session\":" + std::to_string(c.session) + "}");
                    }
                } else if (text.find("\"global.logout\"") != std::string_view::npos) {
                    // No answer is sent, packets after the logout stay unhandled, and pending
                    // output is dropped when the connection is erased below.
                    closing = true;
                } else {
                    if (text.find("\"global.keepAlive\"") != std::string_view::npos)
                        m_counters->keepAlives.fetch_add(1, std::memory_order_relaxed);
                    c.out += MakeTnipPacket(c.session, header[3],
                                            "{\"id\":" + JsonId(body, header[4]) +
                                                ",\"params\":{\"type\":\"PEER\"},\"result\":true,\"session\":" +
                                                std::to_string(c.session) + "}");
                }
            }
            // Only whole packets are removed, so a partial packet keeps its place at the front for
            // the next receive.
            c.in.erase(0, at);
            if (!closing) Flush(s, c);
            if (closing) {
                epoll_ctl(epoll, EPOLL_CTL_DEL, s, nullptr);
                close(s);
                connections.erase(found);
            }
        }
    }
    // The listener and the stop pipe stay open here; the destructor closes them in thread mode,
    // and the child's exit closes them otherwise.
    for (auto& entry : connections) close(entry.first);
    close(epoll);
}
