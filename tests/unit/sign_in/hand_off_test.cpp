#include <gtest/gtest.h>

#include <string>

#include "fake_platform.hpp"
#include "service/service.hpp"
#include "sign_in/sign_in.hpp"
#include "url/form_urlencoded.hpp"

namespace tavelle {
namespace {

std::string origin_prefix() {
  return service_origin().origin().serialize();
}

TEST(StartDesktopSignIn, RecordsThePendingSignInAndOpensTheStartUrl) {
  struct Case {
    std::string_view route;
    std::optional<std::string> next;
    std::string_view provider;
    std::string_view next_path;
  };
  const Case cases[] = {
      {route::google_sign_in, "/forms", "google", "/app/forms"},
      {route::google_sign_in, std::nullopt, "google", "/app"},
      {route::apple_sign_in, "//evil.com", "apple", "/app"},
      {route::apple_sign_in, "/responses", "apple", "/app/responses"},
  };
  for (const Case& c : cases) {
    testing::FakePlatform platform;
    App app(platform);
    auto& window = platform.add_main_window(origin_prefix() + "/app");
    start_desktop_sign_in(app, c.route, c.next);

    const auto pending = app.state.pending_sign_in.peek();
    ASSERT_TRUE(pending) << c.route;
    EXPECT_EQ(pending->provider, c.provider);
    EXPECT_EQ(pending->next_path, c.next_path);
    EXPECT_EQ(pending->verifier.size(), 43U);

    const std::string expected = origin_prefix() + std::string(c.route) +
                                 "?client=desktop&challenge=" + challenge_for(pending->verifier);
    EXPECT_EQ(platform.opened, std::vector<std::string>{expected});
    // Exactly the two pairs, in order, and nothing of the intercepted URL.
    const auto start = url::parse(expected);
    ASSERT_TRUE(start);
    const url::NameValueList pairs = url::form_urlencoded_parse(start->query().value_or(""));
    ASSERT_EQ(pairs.size(), 2U);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"client", "desktop"}));
    EXPECT_EQ(pairs[1].first, "challenge");
    // The window stays where it was.
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(app.state.pending_script.peek());
  }
}

TEST(StartDesktopSignIn, ALaterSignInReplacesTheEarlierOne) {
  testing::FakePlatform platform;
  App app(platform);
  start_desktop_sign_in(app, route::google_sign_in, "/forms");
  const auto first = app.state.pending_sign_in.peek();
  start_desktop_sign_in(app, route::apple_sign_in, std::nullopt);
  const auto second = app.state.pending_sign_in.peek();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->verifier, second->verifier);
  EXPECT_EQ(second->provider, "apple");
  EXPECT_EQ(second->next_path, "/app");
  ASSERT_EQ(platform.opened.size(), 2U);
  EXPECT_NE(platform.opened[0], platform.opened[1]);
}

}  // namespace
}  // namespace tavelle
