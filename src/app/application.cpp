#include "app/application.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/probe.hpp"
#include "config/identity.hpp"
#include "navigation/navigation.hpp"
#include "service/service.hpp"
#include "sign_in/sign_in.hpp"
#include "url/url.hpp"

namespace tavelle {

namespace {

inline constexpr LogicalSize main_inner_size{1320, 860};
inline constexpr LogicalSize main_min_inner_size{960, 640};

[[noreturn]] void end_process(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::exit(1);
}

FirstPage first_page(Reachability reachability) {
  if (reachability == Reachability::unreachable) return AssetPage{std::string(start_page)};
  // Cannot fail once the origin itself has parsed; if it ever does, nothing sensible can
  // be shown.
  auto home = service_url(route::app);
  if (!home) end_process("url");
  return std::string(home->href());
}

}  // namespace

void fail_start(std::string_view description) {
  end_process("Tavelle failed to start: " + std::string(description));
}

WindowOptions main_window_spec(App& app, Reachability reachability) {
  WindowOptions options;
  options.label = std::string(main_window_label);
  options.first_page = first_page(reachability);
  options.title = std::string(config::product_name);
  options.inner_size = main_inner_size;
  options.min_inner_size = main_min_inner_size;
  options.user_agent = std::string(user_agent);
  // A target that does not even parse is refused: nothing can vouch for where it would go.
  options.on_navigation = [&app](std::string_view text) {
    auto target = url::parse(text);
    return target && navigation_policy(app, *target);
  };
  options.on_new_window = [&app](std::string_view text, const WindowFeatures& features) {
    if (auto target = url::parse(text)) handle_new_window(app, *target, features);
  };
  options.on_download = [&app](DownloadEvent& event) { return handle_download(app, event); };
  options.on_page_load = [&app](WebWindow& window, const PageLoad& load) {
    run_pending_script(app, window, load);
  };
  return options;
}

Expected<WebWindow*> create_main_window(App& app) {
  return create_main_window(app, probe_service);
}

Expected<WebWindow*> create_main_window(App& app, ProbeFunction probe) {
  return app.platform.create_window(main_window_spec(app, probe()));
}

Status setup_application(App& app) {
  return setup_application(app, probe_service);
}

Status setup_application(App& app, ProbeFunction probe) {
  auto window = create_main_window(app, probe);
  if (!window) return window.error();
  return Ok{};
}

CloseAnswer handle_window_event(WebWindow& window, WindowEvent event) {
  if (event != WindowEvent::close_requested) return CloseAnswer::proceed;
  // The one window outlives every close: its page and history wait for the next reopen.
  window.hide();
  return CloseAnswer::cancel;
}

void handle_run_event(App& app, RunEvent event) {
  if (event != RunEvent::reopen) return;
  if (auto* window = app.platform.window(main_window_label)) {
    window->show();
    window->focus();
  }
}

}  // namespace tavelle
