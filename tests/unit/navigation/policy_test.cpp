#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "fake_platform.hpp"
#include "navigation/navigation.hpp"
#include "service/service.hpp"
#include "sign_in/sign_in.hpp"

namespace tavelle {
namespace {

using testing::FakePlatform;

// Cases name the service host as {host}, or {HOST} in upper case, so they hold for any
// origin the client is built for.
std::string with_service_host(std::string_view pattern) {
  const std::string host(service_origin().host());
  std::string upper = host;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::string text(pattern);
  const std::pair<std::string, std::string> markers[] = {{"{host}", host}, {"{HOST}", upper}};
  for (const auto& [marker, value] : markers)
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
      text.replace(at, marker.size(), value);
  return text;
}

enum class Outcome { allow, send_out, sign_in, drop };

struct Case {
  std::string_view target;
  Outcome outcome;
  std::string_view provider = {};   // sign_in only
  std::string_view next_path = {};  // sign_in only
};

const Case policy_cases[] = {
    // Schemes that always load.
    {"about:blank", Outcome::allow},
    {"about:srcdoc", Outcome::allow},
    {"data:text/html,<p>hi</p>", Outcome::allow},
    {"blob:https://{host}/0b6c0d0e-1", Outcome::allow},
    {"blob:https://evil.com/0b6c0d0e-1", Outcome::allow},
    {"tavelle-asset://localhost/index.html", Outcome::allow},
    // Other schemes go out, except local files, which go nowhere.
    {"mailto:someone@example.com", Outcome::send_out},
    {"tel:+15551234", Outcome::send_out},
    {"tavelle-mac://auth?code=x", Outcome::send_out},
    {"ftp://{host}/file", Outcome::send_out},
    {"wss://{host}/socket", Outcome::send_out},
    {"file:///etc/passwd", Outcome::drop},
    {"FILE://localhost/Users/me/secret.txt", Outcome::drop},
    // Pages of the service.
    {"https://{host}/app", Outcome::allow},
    {"https://{host}/", Outcome::allow},
    {"https://{HOST}/app/forms", Outcome::allow},
    {"https://{host}:443/app", Outcome::allow},
    {"https://someone@{host}/app", Outcome::allow},
    {"https://evil.com@{host}/app", Outcome::allow},
    // The two sign-in routes, exactly as the parser writes the path.
    {"https://{host}/api/auth/google", Outcome::sign_in, "google", "/app"},
    {"https://{host}/api/auth/apple/start", Outcome::sign_in, "apple", "/app"},
    {"https://{host}/api/auth/google?next=%2Fapp%2Fresponses", Outcome::sign_in, "google",
     "/app/app/responses"},
    {"https://{host}/api/auth/apple/start?next=/forms&next=/responses", Outcome::sign_in, "apple",
     "/app/responses"},
    {"https://{host}/api/auth/apple/start?next=", Outcome::sign_in, "apple", "/app"},
    {"https://{host}/api/auth/google?next=%2F%2Fevil.com", Outcome::sign_in, "google", "/app"},
    {"https://{host}/api/auth/google?x=1&next=/forms#frag", Outcome::sign_in, "google",
     "/app/forms"},
    {"https://{HOST}:443/api/auth/google", Outcome::sign_in, "google", "/app"},
    {"https:\\\\{host}\\api\\auth\\google", Outcome::sign_in, "google", "/app"},
    {"https://{host}/api/au\tth/goo\ngle\r", Outcome::sign_in, "google", "/app"},
    {"https://{host}/api/auth/./x/../google", Outcome::sign_in, "google", "/app"},
    {"https://{host}/api/auth/%2e/google", Outcome::sign_in, "google", "/app"},
    // Near the sign-in routes: ordinary pages.
    {"https://{host}/api/auth/google/", Outcome::allow},
    {"https://{host}/api/auth/Google", Outcome::allow},
    {"https://{host}/API/auth/google", Outcome::allow},
    {"https://{host}/api/auth/%67oogle", Outcome::allow},
    {"https://{host}/api/auth/google%2F", Outcome::allow},
    {"https://{host}/api/auth/apple", Outcome::allow},
    {"https://{host}/api/auth/apple/start/x", Outcome::allow},
    {"https://{host}//api/auth/google", Outcome::allow},
    // The service host, but not the service origin.
    {"http://{host}/api/auth/google", Outcome::send_out},
    {"https://{host}:8443/api/auth/google", Outcome::send_out},
    {"https://{host}./api/auth/google", Outcome::send_out},
    {"https://{host}%2e/app", Outcome::send_out},
    {"https://app.{host}/app", Outcome::send_out},
    {"https://{host}.evil.com/app", Outcome::send_out},
    {"https://{host}@evil.com/api/auth/google", Outcome::send_out},
    {"https://{host}:443@evil.com/app", Outcome::send_out},
    {"ht\ttps://ev\nil.com/", Outcome::send_out},
    // Trusted embed hosts, on any scheme of the web and any port.
    {"https://challenges.cloudflare.com/turnstile/v0/api.js", Outcome::allow},
    {"https://www.youtube.com/embed/abc", Outcome::allow},
    {"https://WWW.YOUTUBE.COM/embed/abc", Outcome::allow},
    {"https://www.youtube-nocookie.com/embed/abc", Outcome::allow},
    {"http://player.vimeo.com:8080/video/1", Outcome::allow},
    {"https://www.loom.com/embed/x", Outcome::allow},
    {"https://js.stripe.com/v3", Outcome::allow},
    {"https://m.stripe.com/6", Outcome::allow},
    {"https://a.b.stripe.network/inner.html", Outcome::allow},
    {"https://stripe.com/", Outcome::send_out},
    {"https://stripe.network/", Outcome::send_out},
    {"https://xstripe.com/", Outcome::send_out},
    {"https://www.youtube.com.evil.com/", Outcome::send_out},
    {"https://www.youtube.com./embed/abc", Outcome::send_out},
    {"https://youtube.com/", Outcome::send_out},
    {"https://www.youtube.com@evil.com/", Outcome::send_out},
    {"https://evil.com/?u=https://www.youtube.com", Outcome::send_out},
    {"https://evil.com/www.youtube.com", Outcome::send_out},
    // Numeric hosts are never the service nor trusted.
    {"https://127.0.0.1/", Outcome::send_out},
    {"https://0x7f.1/", Outcome::send_out},
    {"https://2130706433/api/auth/google", Outcome::send_out},
    {"https://0177.0.0.1/", Outcome::send_out},
    {"https://[::1]/", Outcome::send_out},
    {"https://example.com/", Outcome::send_out},
};

TEST(NavigationPolicy, DecisionTable) {
  const std::string origin = service_origin().origin().serialize();
  for (const Case& c : policy_cases) {
    const std::string text = with_service_host(c.target);
    SCOPED_TRACE(text);
    const auto target = url::parse(text);
    ASSERT_TRUE(target);
    FakePlatform platform;
    App app(platform);
    auto& window = platform.add_main_window(origin + "/app");

    const bool allowed = navigation_policy(app, *target);

    EXPECT_EQ(allowed, c.outcome == Outcome::allow);
    EXPECT_TRUE(window.calls.empty());  // a refused navigation leaves the page as it is
    EXPECT_FALSE(app.state.pending_script.peek());
    const auto pending = app.state.pending_sign_in.peek();
    switch (c.outcome) {
      case Outcome::allow:
      case Outcome::drop:
        EXPECT_TRUE(platform.opened.empty());
        EXPECT_FALSE(pending);
        break;
      case Outcome::send_out:
        EXPECT_EQ(platform.opened, std::vector<std::string>{std::string(target->href())});
        EXPECT_FALSE(pending);
        break;
      case Outcome::sign_in: {
        ASSERT_TRUE(pending);
        EXPECT_EQ(pending->provider, c.provider);
        EXPECT_EQ(pending->next_path, c.next_path);
        const std::string route = c.provider == "apple" ? std::string(route::apple_sign_in)
                                                        : std::string(route::google_sign_in);
        EXPECT_EQ(platform.opened,
                  std::vector<std::string>{origin + route + "?client=desktop&challenge=" +
                                           challenge_for(pending->verifier)});
        break;
      }
    }
  }
}

TEST(NavigationPolicy, SendsOutTheParsersSerialisation) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"https://0x7f.1/", "https://127.0.0.1/"},
      {"HTTPS://Example.COM/a b", "https://example.com/a%20b"},
      {"mailto:Someone@Example.com?subject=a b", "mailto:Someone@Example.com?subject=a%20b"},
  };
  for (const auto& [input, sent] : cases) {
    FakePlatform platform;
    App app(platform);
    navigation_policy(app, url::parse(input).value());
    EXPECT_EQ(platform.opened, std::vector<std::string>{std::string(sent)}) << input;
  }
}

TEST(NewWindow, AlwaysRefusedWebAndMailOpenOutside) {
  const std::pair<std::string_view, bool> cases[] = {
      {"https://{host}/app/forms", true},
      {"https://www.youtube.com/watch?v=1", true},
      {"http://example.com/", true},
      {"mailto:someone@example.com", true},
      {"tel:+15551234", false},
      {"about:blank", false},
      {"data:text/html,hi", false},
      {"blob:https://{host}/0b6c", false},
      {"tavelle-asset://localhost/index.html", false},
      {"tavelle-mac://auth?code=x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
  };
  const WindowFeatures features{10, 20, 300, 400};
  for (const auto& [pattern, opened] : cases) {
    const std::string text = with_service_host(pattern);
    FakePlatform platform;
    App app(platform);
    auto& window = platform.add_main_window(service_origin().origin().serialize() + "/app");
    const auto target = url::parse(text);
    ASSERT_TRUE(target) << text;
    handle_new_window(app, *target, features);
    EXPECT_EQ(platform.opened, opened ? std::vector<std::string>{std::string(target->href())}
                                      : std::vector<std::string>{})
        << text;
    EXPECT_EQ(platform.windows.size(), 1U);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(app.state.pending_sign_in.peek()) << text;
  }
}

}  // namespace
}  // namespace tavelle
