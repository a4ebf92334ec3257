// Hosts through the parser: IPv4 in its numeric forms, IPv6, domains through IDNA, opaque hosts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "url/url.hpp"

namespace {

struct HostCase {
  std::string input;                // placed as "<scheme>://" input "/"
  std::optional<std::string> host;  // nothing: the parse fails
  url::HostKind kind = url::HostKind::domain;
};

void expect_hosts(const char* scheme, const std::vector<HostCase>& cases) {
  for (const auto& c : cases) {
    const std::string input = std::string(scheme) + "://" + c.input + "/";
    const auto parsed = url::parse(input);
    if (!c.host) {
      EXPECT_FALSE(parsed) << input << " gave " << parsed->href();
      if (!parsed) {
        EXPECT_EQ(parsed.error(), url::ParseError::invalid_host) << input;
      }
      continue;
    }
    ASSERT_TRUE(parsed) << input;
    EXPECT_EQ(parsed->host(), *c.host) << input;
    EXPECT_EQ(parsed->host_kind(), c.kind) << input;
  }
}

TEST(Ipv4Host, TakesEveryNumericFormTheUrlStandardAccepts) {
  using K = url::HostKind;
  expect_hosts("http", {
                           {"127.0.0.1", "127.0.0.1", K::ipv4},
                           {"0x7f.1", "127.0.0.1", K::ipv4},            // hex, and fewer parts
                           {"0300.0250.0.01", "192.168.0.1", K::ipv4},  // octal
                           {"0X7F.0.0.1", "127.0.0.1", K::ipv4},
                           {"4294967295", "255.255.255.255", K::ipv4},  // one part is all 32 bits
                           {"1.256", "1.0.1.0", K::ipv4},  // the last part fills the rest
                           {"1.2.65535", "1.2.255.255", K::ipv4},
                           {"1.2.3.4.", "1.2.3.4", K::ipv4},       // one trailing dot
                           {"0x", "0.0.0.0", K::ipv4},             // a bare prefix is zero
                           {"%31%32%37.1", "127.0.0.1", K::ipv4},  // decoded before it is read
                           {"4294967296", std::nullopt},           // too large
                           {"999999999999999999999999", std::nullopt},
                           {"1.2.3.256", std::nullopt},
                           {"256.1.1.1", std::nullopt},  // only the last part may exceed 255
                           {"1.2.3.0x100", std::nullopt},
                           {"1.2.3.4.5", std::nullopt},  // five parts
                           {"09.1", std::nullopt},       // 9 is no octal digit
                           {"0xg.1", std::nullopt},
                           {"foo.1", std::nullopt},  // ends in a number, so it must be one
                           {"foo.0x", std::nullopt},
                       });
  // A last part that is not a number makes a domain.
  // So does a second trailing dot, which leaves an empty last part.
  expect_hosts("http", {{"1.2.3.x", "1.2.3.x"},
                        {"0x.y", "0x.y"},
                        {"1.2.3.4x", "1.2.3.4x"},
                        {"1.2.3.4..", "1.2.3.4.."}});
}

TEST(Ipv6Host, CompressesTheFirstLongestRunOfZeros) {
  using K = url::HostKind;
  expect_hosts("http",
               {
                   {"[::]", "[::]", K::ipv6},
                   {"[0:0:0:0:0:0:0:1]", "[::1]", K::ipv6},
                   {"[1:0:0:0:0:0:0:0]", "[1::]", K::ipv6},
                   {"[1:0:0:2:0:0:0:3]", "[1:0:0:2::3]", K::ipv6},       // the longer run
                   {"[1:0:0:2:0:0:3:4]", "[1::2:0:0:3:4]", K::ipv6},     // the first of equal runs
                   {"[1:0:2:3:4:5:6:7]", "[1:0:2:3:4:5:6:7]", K::ipv6},  // a single zero stays
                   {"[ABCD:0Ef::]", "[abcd:ef::]", K::ipv6},
                   {"[::ffff:192.168.0.1]", "[::ffff:c0a8:1]", K::ipv6},  // embedded IPv4
                   {"[1:2:3:4:5:6:1.2.3.4]", "[1:2:3:4:5:6:102:304]", K::ipv6},
                   {"[1:2:3:4:5:6:7:8:9]", std::nullopt},
                   {"[1:2:3:4:5:6:7]", std::nullopt},
                   {"[::1::]", std::nullopt},
                   {"[:1]", std::nullopt},
                   {"[1:]", std::nullopt},
                   {"[12345::]", std::nullopt},
                   {"[1.2.3.4]", std::nullopt},
                   {"[::1.2.3.04]", std::nullopt},  // no leading zeros in IPv4 parts
                   {"[::1.2.3]", std::nullopt},
                   {"[::1.2.3.4.5]", std::nullopt},
                   {"[1:2:3:4:5:6:7:1.2.3.4]", std::nullopt},  // no room for the IPv4 part
                   {"[::1", std::nullopt},
               });
  // The port comes after the closing bracket; a ":" inside the brackets is not a port.
  const auto parsed = url::parse("http://[::1]:8080/");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->host(), "[::1]");
  EXPECT_EQ(parsed->port(), 8080);
}

TEST(DomainHost, MapsThroughIdnaAndRejectsForbiddenCodePoints) {
  expect_hosts("https", {
                            {"TAVELLE.ai", "tavelle.ai"},
                            {"a..b.", "a..b."},  // empty labels are kept
                            {"-x-.y", "-x-.y"},  // hyphens are not checked
                            {"xn--nxasmq6b.com", "xn--nxasmq6b.com"},
                            {"b\xC3\xBC"
                             "cher.example",
                             "xn--bcher-kva.example"},
                            {"B%C3%9C"
                             "cher.example",
                             "xn--bcher-kva.example"},           // escaped, upper case
                            {"fa\xC3\x9F.de", "xn--fa-hia.de"},  // nontransitional: "ß" stays
                            {"\xEF\xBC\xA1\xE3\x80\x82"
                             "com",
                             "a.com"},                         // full-width A, ideographic stop
                            {"\xD7\x90\xD7\x91", "xn--4dbc"},  // right-to-left is fine alone
                            {"\xD7\x90"
                             "a",
                             std::nullopt},  // ... but not mixed (CheckBidi)
                            {"a\xE2\x80\x8D"
                             "b",
                             std::nullopt},              // a joiner (CheckJoiners)
                            {"\xC2\xAD", std::nullopt},  // maps to nothing: empty
                            {"\xFF", std::nullopt},      // ill-formed UTF-8
                            {"%FF", std::nullopt},
                            {"a%2520b", std::nullopt},  // decodes to a "%"
                            {"a<b", std::nullopt},
                            {"a%00b", std::nullopt},
                            {"a^b", std::nullopt},
                        });
}

TEST(OpaqueHost, KeepsCaseAndEscapesOnlyControlsAndNonAscii) {
  using K = url::HostKind;
  expect_hosts("sc", {
                         {"EXAMPLE.com", "EXAMPLE.com", K::opaque},
                         {"%zz", "%zz", K::opaque},
                         {"\xC3\xBF", "%C3%BF", K::opaque},
                         {"\xFF", "%EF%BF%BD", K::opaque},
                         {"1.2.3.4", "1.2.3.4", K::opaque},  // not read as IPv4
                         {"[::1]", "[::1]", K::ipv6},        // but brackets are IPv6
                         {"a b", std::nullopt},
                         {"a<b", std::nullopt},
                         {"a^b", std::nullopt},
                     });
  const auto empty = url::parse("sc:///p");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->host_kind(), url::HostKind::empty);
  EXPECT_TRUE(empty->has_host());
}

}  // namespace
