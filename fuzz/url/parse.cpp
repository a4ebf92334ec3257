// Parse, serialise, parse again: the href must read back as itself, component for component.
// The first byte picks a base (or none) so relative resolution is exercised too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url/url.hpp"

namespace {

constexpr std::array<std::string_view, 8> kBases = {
    "",
    "http://user:pass@example.org:8080/foo/bar?q#f",
    "https://tavelle.ai/app/forms/abc",
    "file:///C:/dir/file",
    "file://host/dir/file",
    "sc://h/a/b?q",
    "sc:opaque?q#f",
    "web+demo:/.//not-a-host/path",
};

void require(bool condition) {
  if (!condition) std::abort();
}

void require_same(const url::Url& a, const url::Url& b) {
  require(a.href() == b.href());
  require(a.protocol() == b.protocol());
  require(a.username() == b.username());
  require(a.password() == b.password());
  require(a.host_kind() == b.host_kind());
  require(a.host() == b.host());
  require(a.port() == b.port());
  require(a.path() == b.path());
  require(a.has_opaque_path() == b.has_opaque_path());
  require(a.query() == b.query());
  require(a.fragment() == b.fragment());
  require(a.origin().serialize() == b.origin().serialize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view base_text = kBases[data[0] % kBases.size()];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  const url::Url* base = nullptr;
  url::ParseResult parsed_base = url::ParseError::missing_scheme_non_relative_url;
  if (!base_text.empty()) {
    parsed_base = url::parse(base_text);
    require(parsed_base.has_value());
    base = &*parsed_base;
  }

  const auto first = url::parse(input, base);
  if (!first) {
    (void)url::describe(first.error());
    return 0;
  }
  const url::Url& u = *first;
  // The accessors all view the href.
  require(u.protocol().size() == u.scheme().size() + 1);
  require(u.search().empty() || u.search().substr(1) == u.query());
  require(u.hash().empty() || u.hash().substr(1) == u.fragment());
  require(u.href().find(u.path()) != std::string_view::npos);
  (void)u.host_and_port();
  (void)u.port_text();

  // The href is absolute: with or without the base it reads back as the same URL.
  const auto again = url::parse(u.href());
  require(again.has_value());
  require_same(u, *again);
  if (base) {
    const auto against_base = url::parse(u.href(), base);
    require(against_base.has_value());
    require_same(u, *against_base);
  }
  return 0;
}
