// The host parser and serializers of the URL Standard. Internal to the library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "url/buffer.hpp"
#include "url/url.hpp"

namespace url::detail {

// Parses `input` (UTF-8, not yet percent-decoded) as a host and appends its serialisation to
// `out`. `is_opaque` is true for the hosts of non-special URLs. Returns the kind of host, or
// nothing on failure (then `out` is left as it was).
std::optional<HostKind> parse_host(std::string_view input, bool is_opaque, Buffer& out);

}  // namespace url::detail
