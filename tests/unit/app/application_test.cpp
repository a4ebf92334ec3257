/*
 * Tests the functions that build and drive the main window, using FakePlatform to record what the
 * app asks of the platform and its windows. The probe functions here count their calls in a shared
 * counter, so a test can check how many probes decided the first page. Each test builds its own
 * FakePlatform and App. It then either inspects the WindowOptions handed to create_window, or
 * fires the stored callbacks and lifecycle events and compares the recorded calls, opened
 * addresses and scripts.
 */
#include "app/application.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.hpp"
#include "service/service.hpp"

namespace tavelle {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;

// Shared by both probe functions and reset before each case, because they are plain functions
// passed as ProbeFunction and cannot carry a count of their own.
int probes = 0;
Reachability reachable() {
  ++probes;
  return Reachability::reachable;
}
Reachability unreachable() {
  ++probes;
  return Reachability::unreachable;
}

// Full address of a service route, used as expected text; it dereferences service_url's result
// directly, so the route must form a valid service URL.
std::string service(std::string_view route) {
  return std::string(service_url(route)->href());
}

// Pairs a probe with the first page the window should get: the service's /app address when
// reachable, the bundled index.html asset otherwise.
struct FirstPageCase {
  ProbeFunction probe;
  FirstPage first_page;
};

TEST(MainWindow, OptionsForEitherProbeOutcome) {
  const FirstPageCase cases[] = {
      {reachable, service("/app")},
      {unreachable, AssetPage{"index.html"}},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    App app(platform);
    // Reset here because probes is global and the previous case left it at one.
    probes = 0;
    auto window = create_main_window(app, c.probe);
    ASSERT_TRUE(window);
    EXPECT_EQ(probes, 1) << "the first page is decided by one probe";
    ASSERT_EQ(platform.windows.size(), 1u);
    // The pointer create_main_window returns is the same window the platform stored under the
    // "main" label.
    EXPECT_EQ(window.value(), platform.main());
    const WindowOptions& options = platform.main()->options();
    EXPECT_EQ(options.label, "main");
    EXPECT_EQ(options.first_page, c.first_page);
    EXPECT_EQ(options.title, "Tavelle AI");
    EXPECT_EQ(options.inner_size, (LogicalSize{1320, 860}));
    EXPECT_EQ(options.min_inner_size, (LogicalSize{960, 640}));
    EXPECT_EQ(options.user_agent,
              "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
              "Gecko) Version/18.5 Safari/605.1.15 TavelleMac/1.0.1");
    // Only checks that each callback is set; the tests below invoke them one by one.
    EXPECT_TRUE(options.on_navigation && options.on_new_window && options.on_download &&
                options.on_page_load);
  }
}

TEST(MainWindow, FirstPageOfTheServiceIsItsAppRoute) {
  FakePlatform platform;
  App app(platform);
  // main_window_spec builds the options without creating a window, so the reachable case can be
  // read directly; a service address sits in first_page as its string alternative.
  const WindowOptions options = main_window_spec(app, Reachability::reachable);
  const auto& page = std::get<std::string>(options.first_page);
  // Parsing confirms the page is a well-formed service URL with the /app path, not just matching
  // text.
  auto parsed = url::parse(page);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(is_service_url(*parsed));
  EXPECT_EQ(parsed->path(), "/app");
  EXPECT_EQ(page, TAVELLE_SERVICE_APP_URL) << "the offline page's Try again goes to the same place";
}

TEST(MainWindow, NavigationCallbackParsesAndAsksThePolicy) {
  struct Case {
    std::string target;
    bool loads;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {service("/app/forms"), true, {}},
      {"https://example.com/page", false, {"https://example.com/page"}},
      {"HTTPS://EXAMPLE.COM/page", false, {"https://example.com/page"}},
      {"not a url", false, {}},
      {"", false, {}},
      {"https://exa mple.com/", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    FakePlatform platform;
    App app(platform);
    ASSERT_TRUE(create_main_window(app, unreachable));
    // on_navigation answers whether the window itself should load the target; the outside opening
    // happens as a side effect.
    EXPECT_EQ(platform.main()->options().on_navigation(c.target), c.loads);
    EXPECT_EQ(platform.opened, c.opened);
  }
}

TEST(MainWindow, NewWindowCallbackOpensWebAddressesOutside) {
  struct Case {
    std::string target;
    std::vector<std::string> opened;
  };
  // A parsed mailto address is passed outside just like a web one, while text that fails to parse
  // is dropped; no case makes a second window.
  const Case cases[] = {
      {"https://example.com/", {"https://example.com/"}},
      {"mailto:someone@example.com", {"mailto:someone@example.com"}},
      {"::not a url", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    FakePlatform platform;
    App app(platform);
    ASSERT_TRUE(create_main_window(app, unreachable));
    platform.main()->options().on_new_window(c.target, WindowFeatures{});
    EXPECT_EQ(platform.opened, c.opened);
    EXPECT_EQ(platform.windows.size(), 1u) << "no second window, ever";
  }
}

TEST(MainWindow, DownloadAndPageLoadCallbacksReachTheirHandlers) {
  FakePlatform platform;
  App app(platform);
  ASSERT_TRUE(create_main_window(app, unreachable));
  FakeWindow& window = *platform.main();

  // The download handler answers true for this finished event and reveals its local path
  // "/tmp/a.pdf" through the platform.
  DownloadEvent finished{DownloadEvent::Kind::finished, 7, "https://example.com/a.pdf",
                         "/tmp/a.pdf", true};
  EXPECT_TRUE(window.options().on_download(finished));
  EXPECT_EQ(platform.revealed, std::vector<std::filesystem::path>{"/tmp/a.pdf"});

  // A script queued in app state stays pending through a started load and is evaluated once the
  // load reaches the finished phase.
  app.state.pending_script.put("exchange()");
  window.load(service("/app/sign-in"), LoadPhase::started);
  EXPECT_TRUE(window.scripts.empty()) << "only a finished load runs the script";
  window.load(service("/app/sign-in"), LoadPhase::finished);
  EXPECT_EQ(window.scripts, std::vector<std::string>{"exchange()"});
}

// setup_application succeeds once the main window exists. Otherwise it passes through the
// platform's create_window error unchanged, here the fake's "no display", and no window is stored.
TEST(Setup, CreatesTheMainWindowOrReportsTheShellsError) {
  FakePlatform platform;
  App app(platform);
  EXPECT_TRUE(setup_application(app, unreachable));
  EXPECT_NE(platform.main(), nullptr);

  FakePlatform failing;
  failing.fail_create = true;
  App broken(failing);
  auto status = setup_application(broken, unreachable);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().description, "no display");
  EXPECT_TRUE(failing.windows.empty());
}

// A close request is cancelled and turned into a hide, so the window survives; any other event
// proceeds with no calls on the window.
TEST(Lifecycle, CloseRequestHidesInsteadOfClosing) {
  struct Case {
    WindowEvent event;
    CloseAnswer answer;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {WindowEvent::close_requested, CloseAnswer::cancel, {"hide"}},
      {WindowEvent::other, CloseAnswer::proceed, {}},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    // add_main_window bypasses create_window, so these handlers run without an App.
    FakeWindow& window = platform.add_main_window();
    EXPECT_EQ(handle_window_event(window, c.event), c.answer);
    EXPECT_EQ(window.calls, c.calls);
  }
}

// Only reopen touches the main window, calling show before focus; the window starts hidden so the
// show is needed.
TEST(Lifecycle, ReopenShowsThenFocusesTheMainWindow) {
  struct Case {
    RunEvent event;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {RunEvent::reopen, {"show", "focus"}},
      {RunEvent::ready, {}},
      {RunEvent::exit_requested, {}},
      {RunEvent::exit, {}},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    App app(platform);
    FakeWindow& window = platform.add_main_window();
    window.visible = false;
    handle_run_event(app, c.event);
    EXPECT_EQ(window.calls, c.calls) << static_cast<int>(c.event);
  }
}

// With only a window labelled "other", reopen finds no main window, calls nothing and creates
// nothing.
TEST(Lifecycle, ReopenWithoutMainWindowTouchesNothing) {
  FakePlatform platform;
  App app(platform);
  WindowOptions options;
  options.label = "other";
  ASSERT_TRUE(platform.create_window(options));
  handle_run_event(app, RunEvent::reopen);
  EXPECT_TRUE(platform.windows.front()->calls.empty());
  EXPECT_EQ(platform.windows.size(), 1u) << "reopen never creates a window";
}

// Death test: fail_start must write exactly the fixed prefix, the reason and one newline to
// stderr, then exit with code 1.
TEST(StartFailureDeathTest, PrintsTheReasonAndExits) {
  EXPECT_EXIT(fail_start("no display"), ::testing::ExitedWithCode(1),
              "^Tavelle failed to start: no display\n$");
}

}  // namespace
}  // namespace tavelle
