// The start-up probe: can one TCP connection to the service be made?
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/application.hpp"
#include "url/url.hpp"

namespace tavelle {

// Where the probe connects for an origin: its host as the resolver takes it (an IPv6
// address without brackets; empty when the origin has none) and its port.
struct ProbeTarget {
  std::string host;
  std::uint16_t port = 443;
  friend bool operator==(const ProbeTarget&, const ProbeTarget&) = default;
};
// The explicit port, else the scheme's default port, else 443.
ProbeTarget probe_target(const url::Url& origin);

// One TCP connection to the service origin's host and port, closed at once.
Reachability probe_service();

// One non-blocking connection to the first address `host` resolves to, within `limit`
// (counted from the moment the connection is in progress). Nothing is sent.
Reachability probe(std::string_view host, std::uint16_t port,
                   std::chrono::milliseconds limit = std::chrono::seconds(3));

}  // namespace tavelle
