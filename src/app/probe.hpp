// The start-up probe: can one TCP connection to the service be made?
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "app/application.hpp"

namespace tavelle {

// One TCP connection to the service origin's host and port, closed at once.
Reachability probe_service();

// One non-blocking connection to the first address `host` resolves to, within `limit`
// (counted from the moment the connection is in progress). Nothing is sent.
Reachability probe(std::string_view host, std::uint16_t port,
                   std::chrono::milliseconds limit = std::chrono::seconds(3));

}  // namespace tavelle
