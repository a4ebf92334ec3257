// The WHATWG URL Standard: parsing against an optional base, the components, serialisation
// and origins. Knows nothing of the application.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url {

enum class HostKind : std::uint8_t { none, domain, ipv4, ipv6, opaque, empty };

// The reasons the basic URL parser returns failure.
enum class ParseError : std::uint8_t {
  missing_scheme_non_relative_url,  // relative input without a usable base
  invalid_scheme,
  host_missing,
  invalid_host,  // domain-to-ASCII failed, forbidden code point, bad IPv4 or IPv6
  invalid_port,
  invalid_credentials,  // credentials where the URL cannot have them
  too_long,             // the URL would not fit the offsets a Url keeps (4 GiB)
};

// A short English description of the error, for messages.
std::string_view describe(ParseError error) noexcept;

// An origin: a (scheme, host, port) tuple or an opaque origin. Compared as a value.
struct Origin {
  bool opaque = true;
  std::string scheme;
  std::string host;  // serialised host
  std::optional<std::uint16_t> port;

  // "null" for an opaque origin, otherwise scheme "://" host [":" port].
  std::string serialize() const;
  // Tuple origins are equal when scheme, host and port are. An opaque origin equals nothing.
  friend bool operator==(const Origin& a, const Origin& b) noexcept {
    return !a.opaque && !b.opaque && a.scheme == b.scheme && a.host == b.host && a.port == b.port;
  }
};

// A parsed URL. It keeps its serialisation in one buffer and each component as offsets
// into it, so every accessor is a view and copying a URL is one string copy.
class Url {
 public:
  // The serialisation ("href").
  std::string_view href() const noexcept { return buffer_; }

  std::string_view scheme() const noexcept;  // lower case, no ":"
  std::string_view username() const noexcept;
  std::string_view password() const noexcept;
  HostKind host_kind() const noexcept { return host_kind_; }
  bool has_host() const noexcept { return host_kind_ != HostKind::none; }
  // The serialised host ("hostname"): IPv6 in brackets; empty when there is none.
  std::string_view host() const noexcept;
  std::optional<std::uint16_t> port() const noexcept { return port_; }
  // The serialised path ("pathname"): "/a/b" for a list path, the text itself when opaque.
  std::string_view path() const noexcept;
  bool has_opaque_path() const noexcept { return opaque_path_; }
  std::optional<std::string_view> query() const noexcept;     // without "?"
  std::optional<std::string_view> fragment() const noexcept;  // without "#"
  bool is_special() const noexcept;

  // The accessors of the URL Standard's API, as the conformance data names them.
  std::string_view protocol() const noexcept;       // scheme + ":"
  std::string_view host_and_port() const noexcept;  // "host": hostname [":" port]
  std::string_view port_text() const noexcept;      // "port": "" or decimal
  std::string_view search() const noexcept;         // "" or "?" + non-empty query
  std::string_view hash() const noexcept;           // "" or "#" + non-empty fragment

  Origin origin() const;

 private:
  friend class Parser;
  static constexpr std::uint32_t npos = UINT32_MAX;
  std::string_view slice(std::uint32_t begin, std::uint32_t end) const noexcept {
    return std::string_view(buffer_).substr(begin, end - begin);
  }
  std::uint32_t path_end() const noexcept;

  // buffer_ is the href. The offsets split it:
  //   scheme ":" ["//" [username [":" password] "@"] host [":" port]] ["/."] path
  //   ["?" query] ["#" fragment]
  // Without a host, username_end_, host_start_ and host_end_ all sit just after the ":".
  std::string buffer_;
  std::uint32_t scheme_end_ = 0;         // position of ":"
  std::uint32_t username_end_ = 0;       // ":" before the password, "@", or the host's start
  std::uint32_t host_start_ = 0;         // after "@" when there are credentials
  std::uint32_t host_end_ = 0;           // ":" before the port, or the path's start
  std::uint32_t path_start_ = 0;         // after the port text, and after "/." when present
  std::uint32_t query_start_ = npos;     // position of "?", or npos without a query
  std::uint32_t fragment_start_ = npos;  // position of "#", or npos without a fragment
  std::optional<std::uint16_t> port_;
  HostKind host_kind_ = HostKind::none;
  bool opaque_path_ = false;
  bool special_ = false;
};

// The default port of a special scheme ("http" 80, "https" 443, "ws" 80, "wss" 443, "ftp" 21).
std::optional<std::uint16_t> default_port(std::string_view scheme) noexcept;
bool is_special_scheme(std::string_view scheme) noexcept;

// The result of parsing: a URL or the reason for failure.
class ParseResult {
 public:
  ParseResult(Url url) : url_(std::move(url)) {}    // NOLINT: implicit on purpose
  ParseResult(ParseError error) : error_(error) {}  // NOLINT
  explicit operator bool() const noexcept { return url_.has_value(); }
  bool has_value() const noexcept { return url_.has_value(); }
  Url& operator*() & { return *url_; }
  const Url& operator*() const& { return *url_; }
  Url&& operator*() && { return std::move(*url_); }
  const Url* operator->() const { return &*url_; }
  Url& value() & { return *url_; }
  const Url& value() const& { return *url_; }
  ParseError error() const noexcept { return error_; }

 private:
  std::optional<Url> url_;
  ParseError error_{};
};

// The API URL parser of the URL Standard: `input` against an optional `base`.
// `input` is UTF-8; invalid sequences are read as U+FFFD.
ParseResult parse(std::string_view input, const Url* base = nullptr);

}  // namespace url
