#include "service/service.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fake_platform.hpp"

namespace tavelle {
namespace {

url::Url parsed(std::string_view text) {
  auto result = url::parse(text);
  EXPECT_TRUE(result) << text;
  return result ? std::move(*result) : url::Url{};
}

// The origin as the service's own pages write it: no trailing "/".
std::string origin_prefix() {
  return service_origin().origin().serialize();
}

TEST(ServiceOrigin, ParsesToAnHttpsOriginWithRootPath) {
  const url::Url origin = service_origin();
  EXPECT_EQ(origin.scheme(), "https");
  EXPECT_EQ(origin.path(), "/");
  EXPECT_TRUE(is_service_url(origin));
}

TEST(ServiceOrigin, UnparsableOriginIsRefusedWithTheParsersReason) {
  for (std::string_view text :
       {"tavelle.ai", "https://", "https://exa mple.com", "https://a:99999"}) {
    const auto result = parse_origin(text);
    ASSERT_FALSE(result) << text;
    EXPECT_EQ(result.error().description,
              "valid origin: " + std::string(url::describe(url::parse(text).error())))
        << text;
  }
}

TEST(ServiceOriginDeathTest, UnparsableOriginEndsTheProcess) {
  EXPECT_EXIT(origin_or_exit("https://exa mple.com"), ::testing::ExitedWithCode(EXIT_FAILURE),
              "^valid origin: .+");
}

TEST(ServiceUrl, ResolvesRoutesAgainstTheOrigin) {
  const std::string origin = origin_prefix();
  const std::pair<std::string_view, std::string> cases[] = {
      {"/app", origin + "/app"},
      {"/app/forms", origin + "/app/forms"},
      {"/app/sign-in?error=apple-email", origin + "/app/sign-in?error=apple-email"},
      {"/api/auth/apple/start", origin + "/api/auth/apple/start"},
  };
  for (const auto& [route, expected] : cases) {
    const auto resolved = service_url(route);
    ASSERT_TRUE(resolved) << route;
    EXPECT_EQ(resolved->href(), expected);
    EXPECT_TRUE(is_service_url(*resolved)) << route;
  }
}

TEST(IsServiceUrl, ComparesSchemeHostAndEffectivePortOnly) {
  const url::Url origin = parsed("https://tavelle.ai");
  const std::pair<std::string_view, bool> cases[] = {
      {"https://tavelle.ai/", true},
      {"https://tavelle.ai/app/forms?x=1#top", true},
      {"https://TAVELLE.AI/app", true},
      {"https://tavelle.ai:443/app", true},
      {"https://user:secret@tavelle.ai/app", true},
      {"http://tavelle.ai/app", false},
      {"https://tavelle.ai:8443/app", false},
      {"https://tavelle.ai:80/app", false},
      {"wss://tavelle.ai/", false},
      {"https://app.tavelle.ai/", false},
      {"https://tavelle.ai./", false},
      {"https://tavelle.ai@evil.com/", false},
      {"https://xtavelle.ai/", false},
      {"about:blank", false},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(is_service_url(parsed(text), origin), expected) << text;
}

TEST(IsServiceUrl, HostAndPortPresenceMustAgree) {
  // Neither has a host or an effective port: equal in those respects.
  EXPECT_TRUE(is_service_url(parsed("mailto:a@b.c"), parsed("mailto:x@y.z")));
  EXPECT_FALSE(is_service_url(parsed("foo://host/"), parsed("foo:/path")));
  // An explicit port on a scheme without a default never equals no port.
  EXPECT_FALSE(is_service_url(parsed("foo://host:1/"), parsed("foo://host/")));
  EXPECT_TRUE(is_service_url(parsed("http://localhost:8080/x"), parsed("http://localhost:8080")));
  EXPECT_TRUE(is_service_url(parsed("http://localhost:80/x"), parsed("http://localhost")));
}

TEST(QueryParams, DecodesFormQueriesLastRepeatWins) {
  using Map = std::map<std::string, std::string>;
  const std::pair<std::string_view, Map> cases[] = {
      {"https://s/", {}},
      {"https://s/?", {}},
      {"https://s/?#a=1", {}},
      {"https://s/?next=%2Fforms&next=%2Fresponses", {{"next", "/responses"}}},
      {"https://s/?a=1&&b", {{"a", "1"}, {"b", ""}}},
      {"https://s/?&&a=1&&", {{"a", "1"}}},
      {"https://s/?next", {{"next", ""}}},
      {"https://s/?=v", {{"", "v"}}},
      {"https://s/?q=x+y%20z", {{"q", "x y z"}}},
      {"https://s/?c=a%2Bb", {{"c", "a+b"}}},
      {"https://s/?x=1=2", {{"x", "1=2"}}},
      {"https://s/?Next=1&next=2", {{"Next", "1"}, {"next", "2"}}},
      {"https://s/?a=1#b=2", {{"a", "1"}}},
      {"https://s/?c=%FF", {{"c", "\xEF\xBF\xBD"}}},
      {"https://s/?%C3%28=%E2%82", {{"\xEF\xBF\xBD(", "\xEF\xBF\xBD"}}},
      {"https://s/?c=%C3%A9", {{"c", "\xC3\xA9"}}},
      {"https://s/?c=%zz%", {{"c", "%zz%"}}},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(query_params(parsed(text)), expected) << text;
}

TEST(TrustedEmbedHost, ExactNamesThenSubdomainsOfTheTwoDomains) {
  const std::pair<std::string_view, bool> cases[] = {
      {"challenges.cloudflare.com", true},
      {"www.youtube.com", true},
      {"www.youtube-nocookie.com", true},
      {"player.vimeo.com", true},
      {"www.loom.com", true},
      {"js.stripe.com", true},
      {"m.stripe.com", true},
      {"a.b.c.stripe.network", true},
      // Look-alikes and near misses.
      {"stripe.com", false},
      {"stripe.network", false},
      {"xstripe.com", false},
      {"evilstripe.network", false},
      {"stripe.com.evil.com", false},
      {"www.youtube.com.evil.com", false},
      {"youtube.com", false},
      {"m.youtube.com", false},
      {"vimeo.com", false},
      {"cloudflare.com", false},
      {"www.youtube.com.", false},
      {"js.stripe.com.", false},
      {"WWW.YOUTUBE.COM", false},
      {"", false},
  };
  for (const auto& [host, expected] : cases)
    EXPECT_EQ(is_trusted_embed_host(host), expected) << host;
}

TEST(FirstPageUrl, AssetsUnderTheAssetSchemeRemotePagesAsTheyAre) {
  EXPECT_EQ(first_page_url(AssetPage{"index.html"}), "tavelle-asset://localhost/index.html");
  EXPECT_EQ(first_page_url(AssetPage{"/index.html"}), "tavelle-asset://localhost/index.html");
  EXPECT_EQ(first_page_url(std::string("https://tavelle.ai/app")), "https://tavelle.ai/app");
  // The address the shells load must come back to the policy as an asset page.
  const auto parsed = url::parse(asset_url("index.html"));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->scheme(), asset_scheme);
  EXPECT_EQ(parsed->path(), "/index.html");
}

TEST(OpenExternal, PassesTheTextUnchanged) {
  testing::FakePlatform platform;
  App app(platform);
  open_external(app, "mailto:someone@example.com?subject=Hi%20there");
  EXPECT_EQ(platform.opened,
            std::vector<std::string>{"mailto:someone@example.com?subject=Hi%20there"});
}

TEST(NavigateMainWindow, NavigatesWithoutShowingOrFocusing) {
  testing::FakePlatform platform;
  App app(platform);
  navigate_main_window(app, "/app/forms");  // no window yet: nothing to do
  EXPECT_TRUE(platform.opened.empty());

  platform.add_main_window(origin_prefix() + "/app");
  navigate_main_window(app, "/app/forms");
  EXPECT_EQ(platform.main()->calls,
            std::vector<std::string>{"navigate " + origin_prefix() + "/app/forms"});
  EXPECT_TRUE(platform.opened.empty());
}

}  // namespace
}  // namespace tavelle
