#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fake_platform.hpp"
#include "service/service.hpp"
#include "sign_in/sign_in.hpp"

namespace tavelle {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;
using Calls = std::vector<std::string>;

constexpr std::string_view rfc_verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";

std::string origin_prefix() {
  return service_origin().origin().serialize();
}

std::string error_script(std::string_view kind) {
  return "location.replace(\"/app/sign-in?error=" + std::string(kind) + "\")";
}

class SignInCallback : public ::testing::Test {
 protected:
  // A main window whose page loads reach the application as they would from the shell.
  FakeWindow& main_window(std::optional<std::string> url) {
    WindowOptions options;
    options.label = "main";
    options.on_page_load = [this](WebWindow& window, const PageLoad& load) {
      run_pending_script(app, window, load);
    };
    platform.windows.push_back(std::make_unique<FakeWindow>(std::move(options)));
    FakeWindow& window = *platform.windows.back();
    window.url = std::move(url);
    return window;
  }
  FakeWindow& window_on_service() { return main_window(origin + "/app/forms"); }

  PendingSignIn pend(std::string provider, std::string next_path = "/app") {
    PendingSignIn pending{std::string(rfc_verifier), std::move(next_path), std::move(provider)};
    app.state.pending_sign_in.put(pending);
    return pending;
  }

  FakePlatform platform;
  App app{platform};
  std::string origin = origin_prefix();
};

TEST(ExchangeScript, IsTheFixedTextWithJsonLiterals) {
  const PendingSignIn pending{std::string(rfc_verifier), "/app/forms", "google"};
  EXPECT_EQ(exchange_script("abc", pending),
            "(async () => {\n"
            "  try {\n"
            "    const r = await fetch(\"/api/auth/desktop/exchange\", { method: \"POST\", "
            "credentials: \"same-origin\", headers: { \"content-type\": \"application/json\" }, "
            "body: JSON.stringify({\"code\":\"abc\",\"verifier\":"
            "\"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk\"}) });\n"
            "    location.replace(r.ok ? \"/app/forms\" : \"/app/sign-in?error=google\");\n"
            "  } catch { location.replace(\"/app/sign-in?error=google\"); }\n"
            "})();");
}

TEST(ExchangeScript, HostileCodesStayInsideTheirStringLiteral) {
  const PendingSignIn pending{"v", "/app", "apple"};
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"\"); alert(1); (\"", R"({"code":"\"); alert(1); (\"","verifier":"v"})"},
      {"a\\b", R"({"code":"a\\b","verifier":"v"})"},
      {"line\nbreak\r\t", R"({"code":"line\nbreak\r\t","verifier":"v"})"},
      {"\x01\x1F\x7F", "{\"code\":\"\\u0001\\u001f\x7F\",\"verifier\":\"v\"}"},
      {"</script>", R"({"code":"</script>","verifier":"v"})"},
      // Non-ASCII is written as it is, not escaped.
      {"caf\xC3\xA9 \xE2\x80\xA8", "{\"code\":\"caf\xC3\xA9 \xE2\x80\xA8\",\"verifier\":\"v\"}"},
      // Bytes that are not UTF-8 cannot stop the script from being written.
      {"a\xFF"
       "b",
       "{\"code\":\"a\xEF\xBF\xBD"
       "b\",\"verifier\":\"v\"}"},
  };
  for (const auto& [code, body] : cases) {
    std::string script;
    ASSERT_NO_THROW(script = exchange_script(code, pending));
    EXPECT_NE(script.find("JSON.stringify(" + std::string(body) + ") });\n"), std::string::npos)
        << script;
    // Six lines, the code adding none.
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 5) << script;
  }
}

TEST_F(SignInCallback, RoundTripFromStartToTheExchangeInTheShowingServicePage) {
  FakeWindow& window = window_on_service();
  start_desktop_sign_in(app, route::google_sign_in, "/forms");
  const std::string verifier = app.state.pending_sign_in.peek().value().verifier;

  handle_sign_in_callback(app, R"(["tavelle-mac://auth?code=abc"])");

  EXPECT_EQ(window.calls, (Calls{"show", "focus", "evaluate"}));
  EXPECT_EQ(
      window.scripts,
      Calls{"(async () => {\n"
            "  try {\n"
            "    const r = await fetch(\"/api/auth/desktop/exchange\", { method: \"POST\", "
            "credentials: \"same-origin\", headers: { \"content-type\": \"application/json\" }, "
            "body: JSON.stringify({\"code\":\"abc\",\"verifier\":\"" +
            verifier +
            "\"}) });\n"
            "    location.replace(r.ok ? \"/app/forms\" : \"/app/sign-in?error=google\");\n"
            "  } catch { location.replace(\"/app/sign-in?error=google\"); }\n"
            "})();"});
  EXPECT_FALSE(app.state.pending_sign_in.peek());
  EXPECT_FALSE(app.state.pending_script.peek());
  EXPECT_EQ(platform.opened.size(), 1U);  // only the start URL
}

TEST_F(SignInCallback, ErrorKinds) {
  struct Case {
    std::string_view pending;  // provider, empty for none
    std::string_view query;
    std::string_view kind;
  };
  const Case cases[] = {
      {"apple", "?error=access_denied", "apple"},
      {"google", "?error=access_denied", "google"},
      {"", "?error=access_denied", "google"},
      {"google", "?error=apple-email", "apple-email"},
      {"google", "?error=unverified", "unverified"},
      {"google", "?error=apple", "apple"},
      {"google", "?error=Apple", "google"},
      {"apple", "?error=", "apple"},
      {"google", "?code=abc&error=unverified", "unverified"},
      {"apple", "?error=nope&code=abc", "apple"},
      {"", "?code=abc", "google"},
      {"apple", "", "apple"},
      {"apple", "?other=1", "apple"},
      {"", "", "google"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pending) + " " + std::string(c.query));
    platform.windows.clear();
    app.state.pending_sign_in.take();
    FakeWindow& window = window_on_service();
    if (!c.pending.empty()) pend(std::string(c.pending));

    handle_sign_in_callback(app, "[\"tavelle-mac://auth" + std::string(c.query) + "\"]");

    EXPECT_EQ(window.scripts, Calls{error_script(c.kind)});
    EXPECT_FALSE(app.state.pending_sign_in.peek());
  }
}

TEST_F(SignInCallback, CodeIsFormDecodedAndAnEmptyCodeCounts) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"?code=a+b", "a b"}, {"?code=a%2Bb", "a+b"},          {"?code=", ""},
      {"?code", ""},        {"?state=1&code=x%22y", "x\"y"}, {"?code=first&code=second", "second"},
  };
  for (const auto& [query, code] : cases) {
    SCOPED_TRACE(query);
    platform.windows.clear();
    FakeWindow& window = window_on_service();
    const PendingSignIn pending = pend("apple", "/app/forms");
    handle_sign_in_callback(app, "[\"tavelle-mac://auth" + std::string(query) + "\"]");
    EXPECT_EQ(window.scripts, Calls{exchange_script(code, pending)});
    EXPECT_FALSE(app.state.pending_sign_in.peek());
  }
}

TEST_F(SignInCallback, OnlyTheAuthHostOfTheCustomSchemeIsHeard) {
  const std::pair<std::string_view, bool> cases[] = {
      {"tavelle-mac://auth?code=x", true},
      {"TAVELLE-MAC://auth?code=x", true},
      {"tavelle-mac://auth/any/path?code=x#frag", true},
      {"tavelle-mac://AUTH?code=x", false},
      {"tavelle-mac:auth?code=x", false},
      {"tavelle-mac:///auth?code=x", false},
      {"tavelle-mac://auth.evil?code=x", false},
      {"tavelle-mac://evil/auth?code=x", false},
      {"tavelle-macx://auth?code=x", false},
      {"https://auth/?code=x", false},
      {"https://tavelle.ai/?code=x", false},
  };
  for (const auto& [callback, heard] : cases) {
    SCOPED_TRACE(callback);
    platform.windows.clear();
    FakeWindow& window = window_on_service();
    const PendingSignIn pending = pend("google");
    handle_sign_in_callback(app, "[\"" + std::string(callback) + "\"]");
    if (heard) {
      EXPECT_EQ(window.scripts, Calls{exchange_script("x", pending)});
      EXPECT_FALSE(app.state.pending_sign_in.peek());
    } else {
      EXPECT_TRUE(window.calls.empty());
      EXPECT_EQ(app.state.pending_sign_in.peek(), pending);
    }
  }
}

TEST_F(SignInCallback, MalformedPayloadsAreIgnoredWhole) {
  const std::string_view payloads[] = {
      "",
      "not json",
      "{}",
      "null",
      "\"tavelle-mac://auth?code=x\"",
      "[\"tavelle-mac://auth?code=x\"",
      "[\"tavelle-mac://auth?code=x\"] trailing",
      "[1]",
      "[null]",
      "[[\"tavelle-mac://auth?code=x\"]]",
      "[\"tavelle-mac://auth?code=x\", 2]",
      "[\"tavelle-mac://auth?code=x\", \"not a url\"]",
      "[\"tavelle-mac://auth?code=x\", \"https://exa mple.com/\"]",
      "[\"tavelle-mac://auth?code=\xFF\"]",
      "[\"tavelle-mac://auth?code=x\"] /* comment */",
      "[]",
  };
  FakeWindow& window = main_window("https://www.youtube.com/embed/x");
  const PendingSignIn pending = pend("apple", "/app/forms");
  app.state.pending_script.put("waiting");
  for (std::string_view payload : payloads) {
    handle_sign_in_callback(app, payload);
    EXPECT_EQ(app.state.pending_sign_in.peek(), pending) << payload;
  }
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(app.state.pending_script.peek(), "waiting");
  EXPECT_TRUE(platform.opened.empty());
}

TEST_F(SignInCallback, TwoCallbacksInOnePayload) {
  FakeWindow& window = window_on_service();
  const PendingSignIn pending = pend("apple", "/app/forms");
  handle_sign_in_callback(app, R"(["tavelle-mac://auth?code=one", "tavelle-mac://auth?code=two"])");
  // The first uses up the sign-in; the second finds nothing pending.
  EXPECT_EQ(window.scripts, (Calls{exchange_script("one", pending), error_script("google")}));
  EXPECT_FALSE(app.state.pending_sign_in.peek());
}

TEST_F(SignInCallback, TwoCallbacksOutsideTheServiceKeepOnlyTheLaterScript) {
  FakeWindow& window = main_window("https://player.vimeo.com/video/1");
  pend("apple", "/app/forms");
  handle_sign_in_callback(app, R"(["tavelle-mac://auth?code=one", "tavelle-mac://auth?code=two"])");
  const std::string sign_in = "navigate " + origin + "/app/sign-in";
  EXPECT_EQ(window.calls, (Calls{"show", "focus", sign_in, "show", "focus", sign_in}));
  window.load(origin + "/app/sign-in", LoadPhase::finished);
  EXPECT_EQ(window.scripts, Calls{error_script("google")});
}

TEST_F(SignInCallback, OutsideTheServiceTheScriptWaitsForAFinishedServicePage) {
  FakeWindow& window = main_window("https://www.youtube.com/embed/x");
  const PendingSignIn pending = pend("google", "/app/responses");
  handle_sign_in_callback(app, R"(["tavelle-mac://auth?code=abc"])");

  const std::string script = exchange_script("abc", pending);
  EXPECT_EQ(window.calls, (Calls{"show", "focus", "navigate " + origin + "/app/sign-in"}));
  EXPECT_EQ(app.state.pending_script.peek(), script);

  // Loads that do not count leave it waiting.
  window.load(origin + "/app/sign-in", LoadPhase::started);
  window.load("https://www.youtube.com/embed/y", LoadPhase::finished);
  window.load("http" + origin.substr(5) + "/app/sign-in", LoadPhase::finished);
  window.load("not a url", LoadPhase::finished);
  EXPECT_TRUE(window.scripts.empty());
  EXPECT_EQ(app.state.pending_script.peek(), script);

  window.load(origin + "/app/sign-in", LoadPhase::finished);
  EXPECT_EQ(window.scripts, Calls{script});
  EXPECT_FALSE(app.state.pending_script.peek());

  window.load(origin + "/app", LoadPhase::finished);  // nothing left to run
  EXPECT_EQ(window.scripts.size(), 1U);
}

TEST_F(SignInCallback, PagesThatAreNotTheServiceCountAsOutside) {
  const std::optional<std::string> pages[] = {
      std::nullopt,  // the shell cannot tell
      "not a url",
      "about:blank",
      "tavelle-asset://localhost/index.html",
      "http" + origin.substr(5) + "/app",
      origin + ":8443/app",
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.value_or("(none)"));
    platform.windows.clear();
    FakeWindow& window = main_window(page);
    show_sign_in_error(app, "apple-email");
    EXPECT_EQ(window.calls, (Calls{"show", "focus", "navigate " + origin + "/app/sign-in"}));
    EXPECT_EQ(app.state.pending_script.take(), error_script("apple-email"));
  }
}

TEST_F(SignInCallback, WithoutAMainWindowTheSignInIsUsedUpAndTheScriptDropped) {
  pend("google", "/app/forms");
  handle_sign_in_callback(app, R"(["tavelle-mac://auth?code=abc"])");
  EXPECT_FALSE(app.state.pending_sign_in.peek());
  EXPECT_FALSE(app.state.pending_script.peek());
  EXPECT_TRUE(platform.opened.empty());
}

}  // namespace
}  // namespace tavelle
