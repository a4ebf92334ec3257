// The cost of one navigation decision as the shell pays it: parse the URL text the web view
// reports, then judge it. The platform does nothing, so only the application's work counts.
// Sign-in routes are left out: they draw random bytes and hash by design.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "core/app.hpp"
#include "navigation/navigation.hpp"
#include "url/url.hpp"

namespace {

class QuietPlatform final : public tavelle::Platform {
 public:
  tavelle::WebWindow* window(std::string_view) override { return nullptr; }
  tavelle::Expected<tavelle::WebWindow*> create_window(tavelle::WindowOptions) override {
    return tavelle::Error{"none"};
  }
  void open_external(std::string_view) override {}
  void reveal_file(const std::filesystem::path&) override {}
};

// What a session in the window typically asks about: the service's pages and assets, the
// embeds its pages frame, and links that leave.
constexpr std::array<std::string_view, 12> navigations = {
    "https://tavelle.ai/app",
    "https://tavelle.ai/app/forms/f_8hJk2LmQ/edit?tab=questions",
    "https://tavelle.ai/app/responses?form=f_8hJk2LmQ&page=3#r_19",
    "https://tavelle.ai/api/auth/session",
    "about:blank",
    "tavelle-asset://localhost/index.html",
    "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?rel=0",
    "https://player.vimeo.com/video/76979871?h=8272103f6e",
    "https://m.stripe.network/inner.html#url=https%3A%2F%2Ftavelle.ai%2Fapp",
    "https://challenges.cloudflare.com/cdn-cgi/challenge-platform/h/b/turnstile/if/ov2/av0",
    "https://example.com/blog/2026/12/forms-that-convert?utm_source=tavelle",
    "mailto:support@tavelle.ai?subject=Help",
};

void navigation_decision(benchmark::State& state) {
  QuietPlatform platform;
  tavelle::App app(platform);
  for (auto _ : state) {
    for (const std::string_view text : navigations) {
      auto target = url::parse(text);
      bool allowed = target && tavelle::navigation_policy(app, *target);
      benchmark::DoNotOptimize(allowed);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * navigations.size()));
}
BENCHMARK(navigation_decision);

}  // namespace

BENCHMARK_MAIN();
