#include "shells/gtk/gtk_platform.hpp"

#include <utility>

#include "shells/gtk/menu_bar.hpp"
#include "shells/gtk/opener.hpp"
#include "shells/gtk/web_context.hpp"

namespace tavelle::gtk_shell {

namespace {
// A first page that neither loads nor fails within this time (its request refused, say) holds
// nothing back any longer.
constexpr guint first_page_patience_seconds = 30;
}  // namespace

GtkPlatform::~GtkPlatform() {
  if (waiting_timeout_ != 0) g_source_remove(waiting_timeout_);
  // Windows go before the context their web views belong to.
  windows_.clear();
}

WebWindow* GtkPlatform::window(std::string_view label) {
  for (const auto& window : windows_) {
    if (!window->closed() && window->label() == label) return window.get();
  }
  return nullptr;
}

Expected<WebWindow*> GtkPlatform::create_window(WindowOptions options) {
  if (application_ == nullptr) return Error{"the application has not started"};
  if (window(options.label) != nullptr) {
    return Error{"a window labelled \"" + options.label + "\" exists"};
  }
  auto& window = *windows_.emplace_back(
      std::make_unique<GtkWebWindow>(application_, web_context(), std::move(options)));
  install_window_commands(window);
  window.on_first_page_done([this] {
    if (first_pages_done()) run_waiting_tasks();
  });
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

void GtkPlatform::when_first_pages_done(std::function<void()> task) {
  if (first_pages_done() && waiting_tasks_.empty()) {
    task();
    return;
  }
  waiting_tasks_.push_back(std::move(task));
  if (waiting_timeout_ == 0) {
    waiting_timeout_ =
        g_timeout_add_seconds(first_page_patience_seconds, on_waited_long_enough, this);
  }
}

bool GtkPlatform::first_pages_done() const {
  for (const auto& window : windows_) {
    if (!window->closed() && !window->first_page_done()) return false;
  }
  return true;
}

void GtkPlatform::run_waiting_tasks() {
  if (waiting_timeout_ != 0) {
    g_source_remove(waiting_timeout_);
    waiting_timeout_ = 0;
  }
  // In arrival order; a task may queue another, which then runs at once.
  auto tasks = std::exchange(waiting_tasks_, {});
  for (auto& task : tasks) task();
}

gboolean GtkPlatform::on_waited_long_enough(gpointer self) {
  auto& platform = *static_cast<GtkPlatform*>(self);
  platform.waiting_timeout_ = 0;
  platform.run_waiting_tasks();
  return G_SOURCE_REMOVE;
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
