// The URL serializer's pieces (the components as the URL Standard's API shows them) and
// origins. The href itself is built by the parser, in order, as it reads the input.
#include "url/url.hpp"

#include <array>

namespace url {
namespace {

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint16_t> port;
};

// The special schemes of the URL Standard and their default ports.
constexpr std::array<SpecialScheme, 6> kSpecialSchemes{{
    {"ftp", 21},
    {"file", std::nullopt},
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

const SpecialScheme* find_special(std::string_view scheme) noexcept {
  for (const auto& special : kSpecialSchemes) {
    if (special.name == scheme) return &special;
  }
  return nullptr;
}

}  // namespace

std::optional<std::uint16_t> default_port(std::string_view scheme) noexcept {
  const auto* special = find_special(scheme);
  return special ? special->port : std::nullopt;
}

bool is_special_scheme(std::string_view scheme) noexcept {
  return find_special(scheme) != nullptr;
}

std::string_view describe(ParseError error) noexcept {
  switch (error) {
    case ParseError::missing_scheme_non_relative_url:
      return "relative URL without a base it can be resolved against";
    case ParseError::invalid_scheme:
      return "invalid scheme";
    case ParseError::host_missing:
      return "missing host";
    case ParseError::invalid_host:
      return "invalid host";
    case ParseError::invalid_port:
      return "invalid port";
    case ParseError::invalid_credentials:
      return "credentials without a host";
    case ParseError::too_long:
      return "URL too long";
  }
  return "invalid URL";
}

std::uint32_t Url::path_end() const noexcept {
  if (query_start_ != npos) return query_start_;
  if (fragment_start_ != npos) return fragment_start_;
  return static_cast<std::uint32_t>(buffer_.size());
}

std::string_view Url::scheme() const noexcept {
  return slice(0, scheme_end_);
}

std::string_view Url::protocol() const noexcept {
  return buffer_.empty() ? std::string_view() : slice(0, scheme_end_ + 1);
}

std::string_view Url::username() const noexcept {
  return has_host() ? slice(scheme_end_ + 3, username_end_) : std::string_view();
}

std::string_view Url::password() const noexcept {
  // There is a password when a ":" comes between the username and the "@".
  return username_end_ + 1 < host_start_ ? slice(username_end_ + 1, host_start_ - 1)
                                         : std::string_view();
}

std::string_view Url::host() const noexcept {
  return slice(host_start_, host_end_);
}

std::string_view Url::host_and_port() const noexcept {
  if (!has_host()) return {};
  return slice(host_start_, port_ ? path_start_ : host_end_);
}

std::string_view Url::port_text() const noexcept {
  return port_ ? slice(host_end_ + 1, path_start_) : std::string_view();
}

std::string_view Url::path() const noexcept {
  return slice(path_start_, path_end());
}

std::optional<std::string_view> Url::query() const noexcept {
  if (query_start_ == npos) return std::nullopt;
  const auto end = fragment_start_ != npos ? fragment_start_ : buffer_.size();
  return slice(query_start_ + 1, static_cast<std::uint32_t>(end));
}

std::optional<std::string_view> Url::fragment() const noexcept {
  if (fragment_start_ == npos) return std::nullopt;
  return slice(fragment_start_ + 1, static_cast<std::uint32_t>(buffer_.size()));
}

bool Url::is_special() const noexcept {
  return special_;
}

std::string_view Url::search() const noexcept {
  const auto q = query();
  if (!q || q->empty()) return {};
  return slice(query_start_, static_cast<std::uint32_t>(query_start_ + 1 + q->size()));
}

std::string_view Url::hash() const noexcept {
  const auto f = fragment();
  if (!f || f->empty()) return {};
  return slice(fragment_start_, static_cast<std::uint32_t>(buffer_.size()));
}

// The URL Standard's origin of a URL.
Origin Url::origin() const {
  const std::string_view s = scheme();
  // "blob": the origin of the URL its path names, when that is an http(s) URL.
  if (s == "blob") {
    const auto inner = parse(path());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
    return Origin{};
  }
  // "ftp", "http", "https", "ws", "wss": the tuple. "file" and the rest are opaque.
  if (!special_ || s == "file") return Origin{};
  Origin origin;
  origin.opaque = false;
  origin.scheme = std::string(s);
  origin.host = std::string(host());
  origin.port = port_;
  return origin;
}

// The URL Standard's serialization of an origin.
std::string Origin::serialize() const {
  if (opaque) return "null";
  std::string out = scheme;
  out += "://";
  out += host;
  if (port) {
    out += ':';
    out += std::to_string(*port);
  }
  return out;
}

}  // namespace url
