// Any deep-link payload: never a crash, and every script it leads to keeps its fixed shape,
// whatever the callback carried.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fake_platform.hpp"
#include "service/service.hpp"
#include "sign_in/sign_in.hpp"

namespace {

using tavelle::testing::FakePlatform;

void check(const std::string& script) {
  const auto lines = std::count(script.begin(), script.end(), '\n');
  if (script.starts_with("location.replace(\"/app/sign-in?error=")) {
    if (lines != 0 || !script.ends_with("\")")) std::abort();
    return;
  }
  if (lines != 5 || !script.starts_with("(async () => {\n  try {\n") ||
      !script.ends_with("); }\n})();"))
    std::abort();
}

void run(std::string_view payload, const std::string* extra_url, std::uint8_t mode) {
  FakePlatform platform;
  tavelle::App app(platform);
  const std::string origin = tavelle::service_origin().origin().serialize();
  if (mode % 3 == 0) platform.add_main_window(origin + "/app");
  if (mode % 3 == 1) platform.add_main_window("https://www.youtube.com/embed/x");
  if (mode & 4)
    app.state.pending_sign_in.put({"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk", "/app/forms",
                                   mode & 8 ? "apple" : "google"});

  tavelle::handle_sign_in_callback(app, payload);
  if (extra_url != nullptr) {
    if (auto parsed = url::parse(*extra_url)) {
      const url::Url urls[] = {*parsed, *parsed};
      tavelle::handle_sign_in_urls(app, urls);
    }
  }

  if (auto* window = platform.main()) {
    for (const std::string& script : window->scripts) check(script);
    if (!platform.opened.empty()) std::abort();
  }
  if (auto stored = app.state.pending_script.take()) check(*stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // The payload as delivered, and the same bytes as the query of a callback, where they
  // reach the script far more often than through valid JSON.
  const std::string callback = "tavelle-mac://auth?" + std::string(rest);
  run(rest, &callback, mode);
  return 0;
}
