// The URL parser's edge cases beyond the conformance data: components as views, serialisations
// that must read back as themselves, errors, origins and the ownership of the buffer.
#include "url/url.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

url::Url must_parse(std::string_view input, const url::Url* base = nullptr) {
  auto parsed = url::parse(input, base);
  EXPECT_TRUE(parsed) << input;
  return parsed ? *parsed : url::Url();
}

TEST(Url, SplitsEveryComponent) {
  const auto u = must_parse("HTTPS://Us%65r:p%40ss@Tavelle.AI:8443/app/forms?x=1&y#top");
  EXPECT_EQ(u.href(), "https://Us%65r:p%40ss@tavelle.ai:8443/app/forms?x=1&y#top");
  EXPECT_EQ(u.scheme(), "https");
  EXPECT_EQ(u.protocol(), "https:");
  EXPECT_EQ(u.username(), "Us%65r");
  EXPECT_EQ(u.password(), "p%40ss");
  EXPECT_EQ(u.host(), "tavelle.ai");
  EXPECT_EQ(u.host_and_port(), "tavelle.ai:8443");
  EXPECT_EQ(u.port(), 8443);
  EXPECT_EQ(u.port_text(), "8443");
  EXPECT_EQ(u.path(), "/app/forms");
  EXPECT_EQ(u.query(), "x=1&y");
  EXPECT_EQ(u.search(), "?x=1&y");
  EXPECT_EQ(u.fragment(), "top");
  EXPECT_EQ(u.hash(), "#top");
  EXPECT_TRUE(u.is_special());
  EXPECT_FALSE(u.has_opaque_path());
}

TEST(Url, TellsAnEmptyQueryOrFragmentFromNone) {
  const auto empty = must_parse("http://h/?#");
  EXPECT_EQ(empty.query(), "");
  EXPECT_EQ(empty.fragment(), "");
  EXPECT_EQ(empty.search(), "");
  EXPECT_EQ(empty.hash(), "");
  const auto none = must_parse("http://h/");
  EXPECT_FALSE(none.query());
  EXPECT_FALSE(none.fragment());
}

TEST(Url, WritesCredentialsOnlyWhenTheyHoldSomething) {
  const struct {
    const char* input;
    const char* href;
    const char* username;
    const char* password;
  } cases[] = {
      {"http://u:@h/", "http://u@h/", "u", ""},
      {"http://:p@h/", "http://:p@h/", "", "p"},
      {"http://:@h/", "http://h/", "", ""},
      {"http://@h/", "http://h/", "", ""},
      {"http://a@b@h/", "http://a%40b@h/", "a%40b", ""},       // a second "@" is data
      {"http://a:b:c@h/", "http://a:b%3Ac@h/", "a", "b%3Ac"},  // so is a second ":"
      {"http://a:b@c:d@h/", "http://a:b%40c%3Ad@h/", "a", "b%40c%3Ad"},
      {"sc://\xC3\xA9:\xFF@h", "sc://%C3%A9:%EF%BF%BD@h", "%C3%A9", "%EF%BF%BD"},
  };
  for (const auto& c : cases) {
    const auto u = must_parse(c.input);
    EXPECT_EQ(u.href(), c.href) << c.input;
    EXPECT_EQ(u.username(), c.username) << c.input;
    EXPECT_EQ(u.password(), c.password) << c.input;
    EXPECT_EQ(u.host(), "h") << c.input;
  }
}

TEST(Url, DropsTheDefaultPortOfItsScheme) {
  const struct {
    const char* input;
    const char* href;
  } cases[] = {
      {"http://h:80/", "http://h/"},     {"https://h:0443/", "https://h/"},
      {"ws://h:443/", "ws://h:443/"},    {"wss://h:443/", "wss://h/"},
      {"ftp://h:21/", "ftp://h/"},       {"sc://h:80/", "sc://h:80/"},
      {"http://h:0008/", "http://h:8/"}, {"http://h:65535", "http://h:65535/"},
      {"http://h:/", "http://h/"},       {"http://h:0/", "http://h:0/"},
  };
  for (const auto& c : cases) EXPECT_EQ(must_parse(c.input).href(), c.href) << c.input;
  EXPECT_EQ(must_parse("https://h:443/").port(), std::nullopt);
}

// A URL without a host whose path starts with an empty segment is written with "/." before the
// path, or its href would read back with the first segment as a host.
TEST(Url, KeepsAPathStartingWithEmptySegmentsFromBecomingAHost) {
  url::Url base = must_parse("web+demo:/.//a/b");
  const struct {
    const char* input;
    const url::Url* base;
    const char* href;
    const char* path;
  } cases[] = {
      {"web+demo:/.//not-a-host/", nullptr, "web+demo:/.//not-a-host/", "//not-a-host/"},
      {"web+demo:/..//x", nullptr, "web+demo:/.//x", "//x"},
      {"web+demo:/a/..//x?q#f", nullptr, "web+demo:/.//x?q#f", "//x"},
      {"x", &base, "web+demo:/.//a/x", "//a/x"},
      {"..", &base, "web+demo:/.//", "//"},
      {"../..", &base, "web+demo:/", "/"},
      {"?q", &base, "web+demo:/.//a/b?q", "//a/b"},
  };
  for (const auto& c : cases) {
    const auto u = must_parse(c.input, c.base);
    EXPECT_EQ(u.href(), c.href) << c.input;
    EXPECT_EQ(u.path(), c.path) << c.input;
    EXPECT_FALSE(u.has_host()) << c.input;
    const auto again = must_parse(u.href());
    EXPECT_EQ(again.href(), u.href()) << c.input;
    EXPECT_EQ(again.path(), u.path()) << c.input;
  }
  // With a host nothing is added.
  EXPECT_EQ(must_parse("web+demo://h//x").href(), "web+demo://h//x");
}

TEST(Url, ResolvesFileUrlsAroundDriveLetters) {
  const url::Url base = must_parse("file:///C:/dir/file");
  const struct {
    const char* input;
    const char* href;
  } cases[] = {
      {"other", "file:///C:/dir/other"},
      {"..", "file:///C:/"},
      {"../../..", "file:///C:/"},  // the drive letter is never removed
      {"/x", "file:///C:/x"},       // an absolute path keeps the base's drive
      {"/D:/y", "file:///D:/y"},
      {"D|/y", "file:///D:/y"},
      {"//h/x", "file://h/x"},
      {"//localhost/x", "file:///x"},
      {"file://C|/x", "file:///C:/x"},
      {"file:c:\\x\\..\\y", "file:///c:/y"},
      {"?q", "file:///C:/dir/file?q"},
  };
  for (const auto& c : cases) EXPECT_EQ(must_parse(c.input, &base).href(), c.href) << c.input;
}

TEST(Url, RemovesTabsAndNewlinesAndTrimsControls) {
  EXPECT_EQ(must_parse(" \t\x01http://h\t.\ncom/a\rb?c\n#d\x1F ").href(), "http://h.com/ab?c#d");
  // Inside, controls are escaped rather than removed.
  EXPECT_EQ(must_parse("http://h/a\x01"
                       "b")
                .href(),
            "http://h/a%01b");
}

TEST(Url, EscapesIllFormedUtf8AsReplacementCharacters) {
  const std::string fffd = "%EF%BF%BD";
  const struct {
    std::string raw;
    std::string escaped;
  } cases[] = {
      {"\xFF", fffd},
      {"\xC3\xA9", "%C3%A9"},
      {"\xE2\x82", fffd},  // truncated
      {"\xE2\x82"
       "a",
       fffd + "a"},
      {"\xF0\x80\x80", fffd + fffd + fffd},             // overlong
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xF0\x9F\x92\xA9", "%F0%9F%92%A9"},
  };
  for (const auto& c : cases) {
    const auto u = must_parse("http://h/" + c.raw + "?" + c.raw + "#" + c.raw);
    EXPECT_EQ(u.path(), "/" + c.escaped);
    EXPECT_EQ(u.query(), c.escaped);
    EXPECT_EQ(u.fragment(), c.escaped);
    EXPECT_EQ(must_parse("sc:" + c.raw).path(), c.escaped);
  }
}

TEST(Url, ReportsWhyItFails) {
  const struct {
    const char* input;
    url::ParseError error;
  } cases[] = {
      {"", url::ParseError::missing_scheme_non_relative_url},
      {"/app", url::ParseError::missing_scheme_non_relative_url},
      {"1http://h/", url::ParseError::missing_scheme_non_relative_url},
      {"http://", url::ParseError::host_missing},
      {"http://:80/", url::ParseError::host_missing},
      {"http://u@/", url::ParseError::invalid_credentials},
      {"http://a b/", url::ParseError::invalid_host},
      {"http://[::1/", url::ParseError::invalid_host},
      {"http://h:65536/", url::ParseError::invalid_port},
      {"http://h:8a/", url::ParseError::invalid_port},
      {"http://h:99999999999999999999/", url::ParseError::invalid_port},
  };
  for (const auto& c : cases) {
    const auto parsed = url::parse(c.input);
    ASSERT_FALSE(parsed) << c.input;
    EXPECT_EQ(parsed.error(), c.error) << c.input;
  }
  // A base with an opaque path only takes a fragment.
  const url::Url opaque = must_parse("mailto:a@b.c");
  EXPECT_EQ(must_parse("#x", &opaque).href(), "mailto:a@b.c#x");
  EXPECT_EQ(url::parse("x", &opaque).error(), url::ParseError::missing_scheme_non_relative_url);

  std::set<std::string_view> descriptions;
  for (const auto error :
       {url::ParseError::missing_scheme_non_relative_url, url::ParseError::invalid_scheme,
        url::ParseError::host_missing, url::ParseError::invalid_host, url::ParseError::invalid_port,
        url::ParseError::invalid_credentials, url::ParseError::too_long}) {
    EXPECT_FALSE(url::describe(error).empty());
    descriptions.insert(url::describe(error));
  }
  EXPECT_EQ(descriptions.size(), 7u);
}

TEST(Origin, ComparesSchemeHostAndPort) {
  const auto origin = [](std::string_view input) { return must_parse(input).origin(); };
  EXPECT_EQ(origin("https://tavelle.ai/app"), origin("https://TAVELLE.ai:443/x?y#z"));
  EXPECT_EQ(origin("https://tavelle.ai/").serialize(), "https://tavelle.ai");
  EXPECT_EQ(origin("http://[::1]:8080/").serialize(), "http://[::1]:8080");
  EXPECT_FALSE(origin("https://tavelle.ai/") == origin("http://tavelle.ai/"));
  EXPECT_FALSE(origin("https://tavelle.ai/") == origin("https://tavelle.ai:8443/"));
  EXPECT_FALSE(origin("https://tavelle.ai/") == origin("https://www.tavelle.ai/"));
  // blob: takes the origin of the http(s) URL it names.
  EXPECT_EQ(origin("blob:https://tavelle.ai/uuid"), origin("https://tavelle.ai/"));
  // Opaque origins serialise as "null" and equal nothing, not even themselves.
  for (const char* input : {"file:///x", "data:,x", "sc://h/", "blob:ftp://h/", "about:blank"}) {
    const auto o = origin(input);
    EXPECT_TRUE(o.opaque) << input;
    EXPECT_EQ(o.serialize(), "null") << input;
    EXPECT_FALSE(o == o) << input;
  }
}

TEST(Url, OwnsItsBuffer) {
  std::optional<url::Url> original = must_parse("https://user@tavelle.ai:8443/app?x#y");
  const url::Url copy = *original;
  original.reset();
  EXPECT_EQ(copy.href(), "https://user@tavelle.ai:8443/app?x#y");
  EXPECT_EQ(copy.username(), "user");
  EXPECT_EQ(copy.host(), "tavelle.ai");
  EXPECT_EQ(copy.path(), "/app");
  EXPECT_EQ(copy.fragment(), "y");

  const url::Url empty;  // a default URL has empty components
  EXPECT_EQ(empty.href(), "");
  EXPECT_EQ(empty.scheme(), "");
  EXPECT_EQ(empty.path(), "");
  EXPECT_FALSE(empty.query());
  EXPECT_FALSE(empty.has_host());
}

TEST(Url, KnowsTheSpecialSchemes) {
  for (const char* scheme : {"http", "https", "ws", "wss", "ftp", "file"}) {
    EXPECT_TRUE(url::is_special_scheme(scheme)) << scheme;
  }
  for (const char* scheme : {"HTTP", "httpx", "sc", "tavelle-mac", ""}) {
    EXPECT_FALSE(url::is_special_scheme(scheme)) << scheme;
  }
  EXPECT_EQ(url::default_port("http"), 80);
  EXPECT_EQ(url::default_port("wss"), 443);
  EXPECT_EQ(url::default_port("ftp"), 21);
  EXPECT_EQ(url::default_port("file"), std::nullopt);
  EXPECT_EQ(url::default_port("tavelle-mac"), std::nullopt);
  // The deep-link scheme of the application is no special scheme: its host is opaque.
  const auto deep_link = must_parse("tavelle-mac://auth?code=abc");
  EXPECT_EQ(deep_link.host(), "auth");
  EXPECT_EQ(deep_link.host_kind(), url::HostKind::opaque);
  EXPECT_EQ(deep_link.path(), "");
  EXPECT_EQ(deep_link.query(), "code=abc");
}

}  // namespace
