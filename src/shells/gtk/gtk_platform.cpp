#include "shells/gtk/gtk_platform.hpp"

#include "shells/gtk/menu_bar.hpp"
#include "shells/gtk/opener.hpp"
#include "shells/gtk/web_context.hpp"

namespace tavelle::gtk_shell {

GtkPlatform::~GtkPlatform() {
  // Windows go before the context their web views belong to.
  windows_.clear();
}

WebWindow* GtkPlatform::window(std::string_view label) {
  for (const auto& window : windows_) {
    if (!window->closed() && window->label() == label) return window.get();
  }
  return nullptr;
}

Expected<WebWindow*> GtkPlatform::create_window(WindowSpec spec) {
  if (application_ == nullptr) return Error{"the application has not started"};
  if (window(spec.label) != nullptr) {
    return Error{"a window labelled \"" + spec.label + "\" exists"};
  }
  auto& window = *windows_.emplace_back(
      std::make_unique<GtkWebWindow>(application_, web_context(), std::move(spec)));
  install_window_commands(window);
  const auto saved = store_.restore(window);
  window.show();
  // The store never hides a window; a window saved visible also gets the focus.
  if (saved && saved->visible) window.focus();
  return &window;
}

void GtkPlatform::open_external(std::string_view url) {
  open_with_default_handler(url);
}

void GtkPlatform::reveal_file(const std::filesystem::path& path) {
  show_in_file_manager(path);
}

void GtkPlatform::save_window_states() {
  std::vector<GtkWebWindow*> live;
  for (const auto& window : windows_) {
    if (!window->closed()) live.push_back(window.get());
  }
  store_.save(live);
}

GtkWebWindow* GtkPlatform::window_of(WebKitWebView* web_view) {
  for (const auto& window : windows_) {
    if (!window->closed() && window->web_view() == web_view) return window.get();
  }
  return nullptr;
}

WebKitWebContext* GtkPlatform::web_context() {
  if (!web_context_) {
    web_context_ = make_web_context();
    route_downloads(web_context_.get(), *this);
  }
  return web_context_.get();
}

}  // namespace tavelle::gtk_shell
