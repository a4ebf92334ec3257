#include "app/probe.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "service/service.hpp"

namespace tavelle {

namespace {

using Clock = std::chrono::steady_clock;

struct AddrinfoDeleter {
  void operator()(addrinfo* list) const noexcept { freeaddrinfo(list); }
};
using AddrinfoList = std::unique_ptr<addrinfo, AddrinfoDeleter>;

class Socket {
 public:
  explicit Socket(int fd) noexcept : fd_(fd) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

bool make_non_blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

// Waits for the connection in progress to complete, for what is left of the limit. A signal
// does not end the wait early; each wait lasts at least a millisecond so a sliver of time
// left is still waited for rather than polled away.
Reachability await_connection(int fd, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const int timeout = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
        left.count(), 1, std::chrono::milliseconds::rep{1} << 30));
    pollfd entry{fd, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, timeout);
    if (ready < 0) {
      if (errno == EINTR && Clock::now() < deadline) continue;
      return Reachability::unreachable;
    }
    if (ready == 0) return Reachability::unreachable;
    if (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) return Reachability::unreachable;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
      return Reachability::unreachable;
    return (entry.revents & POLLOUT) ? Reachability::reachable : Reachability::unreachable;
  }
}

}  // namespace

ProbeTarget probe_target(const url::Url& origin) {
  std::string_view host = origin.host();
  if (origin.host_kind() == url::HostKind::ipv6 && host.size() >= 2 && host.front() == '[' &&
      host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const auto port = origin.port() ? origin.port() : url::default_port(origin.scheme());
  return ProbeTarget{std::string(host), port.value_or(443)};
}

Reachability probe_service() {
  const auto target = probe_target(service_origin());
  return probe(target.host, target.port);
}

Reachability probe(std::string_view host, std::uint16_t port, std::chrono::milliseconds limit) {
  // An empty name would make the resolver answer with the local machine.
  if (host.empty() || host.find('\0') != std::string_view::npos) return Reachability::unreachable;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string name(host);
  const std::string service = std::to_string(port);
  if (::getaddrinfo(name.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
    return Reachability::unreachable;
  const AddrinfoList list(found);

  // Only the first address is tried, so start-up waits for one time limit at most.
  const addrinfo& first = *list;
  const Socket socket(::socket(first.ai_family, first.ai_socktype, first.ai_protocol));
  if (socket.get() < 0 || !make_non_blocking(socket.get())) return Reachability::unreachable;

  if (::connect(socket.get(), first.ai_addr, first.ai_addrlen) == 0) return Reachability::reachable;
  // An interrupted connect goes on in the background, like one in progress.
  if (errno != EINPROGRESS && errno != EINTR) return Reachability::unreachable;
  return await_connection(socket.get(), Clock::now() + limit);
}

}  // namespace tavelle
