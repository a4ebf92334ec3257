// The Platform of the application on GTK: its windows, the opener and the window-state store.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/platform.hpp"
#include "shells/gtk/downloads.hpp"
#include "shells/gtk/glib_ptr.hpp"
#include "shells/gtk/web_window.hpp"
#include "shells/gtk/window_state_store.hpp"

namespace tavelle::gtk_shell {

class GtkPlatform final : public Platform, private WindowFinder {
 public:
  explicit GtkPlatform(WindowStateStore store) : store_(std::move(store)) {}
  ~GtkPlatform() override;

  // Windows belong to this application from its start-up on.
  void attach(GtkApplication* application) { application_ = application; }

  WebWindow* window(std::string_view label) override;
  Expected<WebWindow*> create_window(WindowOptions options) override;
  void open_external(std::string_view url) override;
  void reveal_file(const std::filesystem::path& path) override;

  // Writes the state of every window; called when the application exits.
  void save_window_states();

  // Runs `task` once every window shows its first page, at once when they all do. A script
  // handed to a web view before its first page has arrived would run in the empty document
  // that the page then replaces: deep links of the launch that started the process wait.
  void when_first_pages_done(std::function<void()> task);

 private:
  GtkWebWindow* window_of(WebKitWebView* web_view) override;
  WebKitWebContext* web_context();
  bool first_pages_done() const;
  void run_waiting_tasks();
  static gboolean on_waited_long_enough(gpointer self);

  GtkApplication* application_ = nullptr;
  WindowStateStore store_;
  GObjectPtr<WebKitWebContext> web_context_;
  // Kept until the process ends, also once closed: the engine may still name them.
  std::vector<std::unique_ptr<GtkWebWindow>> windows_;
  std::vector<std::function<void()>> waiting_tasks_;
  guint waiting_timeout_ = 0;
};

}  // namespace tavelle::gtk_shell
