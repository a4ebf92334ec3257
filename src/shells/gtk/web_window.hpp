// A top-level GTK window holding one web view: the native side of a WebWindow.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "app/window_state.hpp"
#include "core/platform.hpp"

namespace tavelle::gtk_shell {

class GtkWebWindow final : public WebWindow {
 public:
  // Builds the window and its web view, hidden; show() puts it on screen and the web view
  // starts loading the first page.
  GtkWebWindow(GtkApplication* application, WebKitWebContext* context, WindowOptions options);
  ~GtkWebWindow() override;
  GtkWebWindow(const GtkWebWindow&) = delete;
  GtkWebWindow& operator=(const GtkWebWindow&) = delete;

  const std::string& label() const override { return options_.label; }
  void show() override;
  void hide() override;
  void focus() override;
  std::optional<std::string> current_url() const override;
  void navigate(std::string_view url) override;
  void evaluate_script(std::string script) override;

  GtkWindow* native_window() const noexcept { return GTK_WINDOW(window_); }
  WebKitWebView* web_view() const noexcept { return web_view_; }
  // True once the window has been destroyed: a close that the application let through.
  bool closed() const noexcept { return closed_; }
  // True once the web view has finished loading its first page, or given up on it.
  bool first_page_done() const noexcept { return first_page_done_; }
  // Called once, when the first page is done.
  void on_first_page_done(std::function<void()> callback) {
    first_page_callback_ = std::move(callback);
  }

  // Commands of the menu bar on this window.
  void request_close();
  void edit(const char* command);
  void toggle_full_screen();
  void minimize();
  void toggle_maximized();

  // A download of this window's web view, handed to the application.
  bool download(DownloadEvent& event);

  // The saved state of an earlier run; applied before the window is first shown.
  void apply_saved_state(const WindowState& state);
  // The state to save: the size and position the window has when neither maximised nor
  // full screen, and its flags.
  WindowState current_state() const;

 private:
  struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error,
                                 gpointer self);
  static gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_capture_geometry(gpointer self);

  void decide_navigation(WebKitPolicyDecision* decision);
  void decide_new_window(WebKitPolicyDecision* decision);
  void decide_response(WebKitPolicyDecision* decision);
  void refuse_new_window(WebKitNavigationAction* action);
  void capture_geometry();

  WindowOptions options_;
  GtkWidget* window_ = nullptr;  // a reference of ours, released in the destructor
  WebKitWebView* web_view_ = nullptr;
  GdkWindowState state_{};
  std::optional<Geometry> normal_;
  guint capture_source_ = 0;
  bool closed_ = false;
  bool first_page_done_ = false;
  std::function<void()> first_page_callback_;
};

}  // namespace tavelle::gtk_shell
