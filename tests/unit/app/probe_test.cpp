/*
 * Tests how the probe target is derived from a service origin, and how probe classifies real local
 * TCP endpoints. Endpoint binds a loopback socket on a free port. Listening on it gives a
 * reachable server, closing it gives a refused port, and a full zero-backlog queue gives a host
 * that never answers. read_until_closed accepts the probe's connection to confirm it sent nothing.
 */
#include "app/probe.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

namespace tavelle {
namespace {

using namespace std::chrono_literals;

TEST(ProbeTarget, HostAndPortOfTheOrigin) {
  struct Case {
    std::string origin;
    ProbeTarget target;
  };
  // The host is lowercased and an IPv6 literal loses its brackets. The port is the explicit one or
  // the scheme's default (443 https, 80 http, 21 ftp); a scheme without a default falls back to
  // 443, and an opaque URL gives an empty host.
  const Case cases[] = {
      {"https://tavelle.ai", {"tavelle.ai", 443}},
      {"https://tavelle.ai:8443", {"tavelle.ai", 8443}},
      {"https://TAVELLE.ai:443/", {"tavelle.ai", 443}},
      {"http://tavelle.ai", {"tavelle.ai", 80}},
      {"ftp://tavelle.ai", {"tavelle.ai", 21}},
      {"https://127.0.0.1", {"127.0.0.1", 443}},
      {"https://[::1]:9000", {"::1", 9000}},
      {"https://xn--bcher-kva.example", {"xn--bcher-kva.example", 443}},
      {"other://host", {"host", 443}},  // no default port for the scheme
      {"other:opaque", {"", 443}},      // no host at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    auto origin = url::parse(c.origin);
    ASSERT_TRUE(origin);
    EXPECT_EQ(probe_target(*origin), c.target);
  }
}

// A local TCP endpoint. Without listen() it refuses every connection.
class Endpoint {
 public:
  // The storage is zeroed, so the port given to bind is 0 and the system picks a free one;
  // getsockname then reads back the chosen port.
  Endpoint(int family, const char* address) : fd_(::socket(family, SOCK_STREAM, 0)) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (family == AF_INET) {
      auto& in = reinterpret_cast<sockaddr_in&>(storage);
      in.sin_family = AF_INET;
      ::inet_pton(AF_INET, address, &in.sin_addr);
      length = sizeof in;
    } else {
      auto& in6 = reinterpret_cast<sockaddr_in6&>(storage);
      in6.sin6_family = AF_INET6;
      ::inet_pton(AF_INET6, address, &in6.sin6_addr);
      length = sizeof in6;
    }
    // bound_ is true only when the socket, bind and getsockname all succeed; port() has meaning
    // only then.
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&storage), length) == 0 &&
             ::getsockname(fd_, reinterpret_cast<sockaddr*>(&storage), &length) == 0;
    port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in&>(storage).sin_port
                                    : reinterpret_cast<sockaddr_in6&>(storage).sin6_port);
  }
  // Copying is deleted because the destructor closes fd_, and two copies would close the same
  // descriptor twice.
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;
  ~Endpoint() { close(); }

  bool bound() const { return bound_; }
  bool listen(int backlog) { return ::listen(fd_, backlog) == 0; }
  // Resetting fd_ to -1 makes a later close or the destructor a no-op.
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd() const { return fd_; }
  std::uint16_t port() const { return port_; }

 private:
  int fd_;
  bool bound_ = false;
  std::uint16_t port_ = 0;
};

// What the peer sent before closing: nothing but an end of stream is expected.
std::optional<std::string> read_until_closed(int listener) {
  // Blocks until the probe's connection is in the queue; gives nothing if accept fails.
  const int peer = ::accept(listener, nullptr, nullptr);
  if (peer < 0) return std::nullopt;
  std::string received;
  for (;;) {
    pollfd entry{peer, POLLIN, 0};
    // Waits up to ten seconds for data or end of stream; on timeout the function returns nullopt,
    // so a stuck peer fails the comparison instead of hanging the test.
    if (::poll(&entry, 1, 10'000) <= 0) break;  // guard against a hang, not a timing check
    char buffer[256];
    const auto n = ::recv(peer, buffer, sizeof buffer, 0);
    // recv returns 0 when the peer closes; the bytes gathered so far are returned, empty when the
    // probe sent nothing. A negative result ends the read the same way.
    if (n <= 0) {
      ::close(peer);
      return received;
    }
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(peer);
  return std::nullopt;
}

TEST(Probe, AcceptingListenerIsReachableAndHearsNothing) {
  Endpoint listener(AF_INET, "127.0.0.1");
  ASSERT_TRUE(listener.bound() && listener.listen(8));
  EXPECT_EQ(probe("127.0.0.1", listener.port()), Reachability::reachable);
  EXPECT_EQ(read_until_closed(listener.fd()), std::string())
      << "the probe closes at once and sends nothing";
}

TEST(Probe, IPv6ListenerIsReachable) {
  Endpoint listener(AF_INET6, "::1");
  // Skipped where the IPv6 loopback address cannot be bound.
  if (!listener.bound()) GTEST_SKIP() << "no IPv6 loopback here";
  ASSERT_TRUE(listener.listen(8));
  EXPECT_EQ(probe("::1", listener.port()), Reachability::reachable);
}

TEST(Probe, RefusedPortIsUnreachable) {
  Endpoint closed(AF_INET, "127.0.0.1");
  ASSERT_TRUE(closed.bound());
  const auto port = closed.port();
  // The socket never listened, and its port has just been released, so a connection there is
  // refused.
  closed.close();
  EXPECT_EQ(probe("127.0.0.1", port), Reachability::unreachable);
}

TEST(Probe, NamesThatDoNotResolveAreUnreachable) {
  // Names that do not resolve, including the empty name and a bracketed literal, give unreachable.
  for (const char* host : {"nonexistent.invalid", "", "bad host name", "[::1]"}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(probe(host, 443), Reachability::unreachable);
  }
  // The host text holds an embedded NUL after a valid address, and it must not be read as just
  // 127.0.0.1.
  EXPECT_EQ(probe(std::string_view("127.0.0.1\0x", 11), 443), Reachability::unreachable);
}

TEST(Probe, SilentHostIsUnreachableWhenTheLimitEnds) {
  // A listener whose queue is full drops new connection attempts without an answer.
  Endpoint listener(AF_INET, "127.0.0.1");
  // Backlog 0 plus the filler's connection occupy the accept queue, so the probe's attempt gets no
  // answer and only its time limit ends it.
  ASSERT_TRUE(listener.bound() && listener.listen(0));
  Endpoint filler(AF_INET, "127.0.0.1");
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(listener.port());
  ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
  ASSERT_EQ(::connect(filler.fd(), reinterpret_cast<sockaddr*>(&target), sizeof target), 0);
  // The third argument shortens the time limit to 100 ms so the test finishes quickly.
  EXPECT_EQ(probe("127.0.0.1", listener.port(), 100ms), Reachability::unreachable);
}

}  // namespace
}  // namespace tavelle
