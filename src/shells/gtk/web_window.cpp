/*
 * Wraps one GTK application window holding one WebKit web view, and routes the engine's and the
 * window manager's signals to the callbacks in WindowOptions. Navigation, new-window and response
 * decisions go to on_navigation, on_new_window and downloads; load events feed on_page_load and
 * the once-only first-page callback; a close request asks handle_window_event. Configure and
 * window-state events keep state_ and normal_ (the last normal geometry), which show,
 * current_state and apply_saved_state share to save and restore placement. Every signal carries a
 * raw `this`, so the destructor disconnects them and removes any pending idle source before
 * releasing the widgets.
 */
#include "shells/gtk/web_window.hpp"

#include <libsoup/soup.h>

#include <utility>

#include "app/application.hpp"
#include "navigation/navigation.hpp"
#include "service/service.hpp"
#include "shells/gtk/gtk_compat.hpp"

namespace tavelle::gtk_shell {
namespace {

// In any of these states the window's size and position are not the user's own, so they are
// neither recorded nor used to place the window.
constexpr auto not_normal =
    static_cast<GdkWindowState>(GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                                GDK_WINDOW_STATE_TILED | GDK_WINDOW_STATE_ICONIFIED);

// The view points into the request's own string and is valid only while the action lives; it is
// empty when there is no request or no URI.
std::string_view request_uri(WebKitNavigationAction* action) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  return uri != nullptr ? std::string_view(uri) : std::string_view();
}

// A saved position is only used when enough of the window would be on some monitor to grab
// it; a monitor that has gone away must not take the window with it.
bool reachable_on_screen(GtkWindow* window, const GdkRectangle& frame) {
  // In pixels, both ways: a frame at x=1900, 800 wide, on a single monitor 1920 wide overlaps it
  // by 20 pixels, so the saved position is not used.
  constexpr int enough = 48;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  // One monitor with enough overlap suffices; with no monitors at all the answer is false.
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkRectangle area{};
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    GdkRectangle overlap{};
    if (gdk_rectangle_intersect(&frame, &area, &overlap) && overlap.width >= enough &&
        overlap.height >= enough) {
      return true;
    }
  }
  return false;
}

}  // namespace

GtkWebWindow::GtkWebWindow(GtkApplication* application, WebKitWebContext* context,
                           WindowOptions options)
    : options_(std::move(options)) {
  window_ = GTK_WIDGET(g_object_ref(gtk_application_window_new(application)));
  GtkWindow* window = native_window();
  gtk_window_set_title(window, options_.title.c_str());
  // A default size needs both sides positive; otherwise the window takes its natural size.
  if (options_.inner_size.width > 0 && options_.inner_size.height > 0) {
    gtk_window_set_default_size(window, options_.inner_size.width, options_.inner_size.height);
  }
  // Either side alone sets the hint; the other stays at zero.
  if (options_.min_inner_size.width > 0 || options_.min_inner_size.height > 0) {
    GdkGeometry hints{};
    hints.min_width = options_.min_inner_size.width;
    hints.min_height = options_.min_inner_size.height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }

  WebKitSettings* settings = webkit_settings_new();
  if (!options_.user_agent.empty())
    webkit_settings_set_user_agent(settings, options_.user_agent.c_str());
  // Every window.open() must reach the new-window rule, also one made after an await, which
  // the engine's popup blocker would otherwise swallow without a word.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  // The settings are given at construction, so the view takes its own reference and the local one
  // is dropped just below.
  web_view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
  g_object_unref(settings);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  g_object_ref(web_view_);  // kept past a destroyed window, for the destructor
  gtk_widget_show(GTK_WIDGET(web_view_));
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));

  // Each handler gets `this` as its data, which is what the destructor disconnects by.
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(web_view_, "create", G_CALLBACK(on_create), this);
  g_signal_connect(web_view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(web_view_, "load-failed", G_CALLBACK(on_load_failed), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key_press), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);

  // Loading begins here, in the constructor, not in show().
  const std::string first = first_page_url(options_.first_page);
  webkit_web_view_load_uri(web_view_, first.c_str());
}

GtkWebWindow::~GtkWebWindow() {
  // The pending idle capture holds a raw `this`, so it must not outlive the object.
  if (capture_source_ != 0) g_source_remove(capture_source_);
  g_signal_handlers_disconnect_by_data(web_view_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  // on_destroy sets closed_ when GTK has already destroyed the window, and it is then not
  // destroyed twice.
  if (!closed_) gtk_widget_destroy(window_);
  g_object_unref(web_view_);
  g_object_unref(window_);
}

void GtkWebWindow::show() {
  // Bring a hidden window back where the user left it, whatever the window manager's habit.
  if (!gtk_widget_get_visible(window_) && normal_ && (state_ & not_normal) == 0) {
    gtk_window_move(native_window(), normal_->x, normal_->y);
  }
  gtk_widget_show(window_);
  present_window(native_window());
}

void GtkWebWindow::hide() {
  gtk_widget_hide(window_);
}

void GtkWebWindow::focus() {
  present_window(native_window());
}

std::optional<std::string> GtkWebWindow::current_url() const {
  // Null before any page has been committed, which gives nullopt.
  const char* uri = webkit_web_view_get_uri(web_view_);
  if (uri == nullptr) return std::nullopt;
  return std::string(uri);
}

void GtkWebWindow::navigate(std::string_view url) {
  // The temporary string lives to the end of the full expression, so c_str stays valid for the
  // whole call.
  webkit_web_view_load_uri(web_view_, std::string(url).c_str());
}

void GtkWebWindow::evaluate_script(std::string script) {
  // No cancellable and no callback: the result is never read, and the length is passed, so no
  // terminator is needed.
  webkit_web_view_evaluate_javascript(web_view_, script.data(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void GtkWebWindow::request_close() {
  // The same road as the title bar's close button.
  gtk_window_close(native_window());
}

void GtkWebWindow::edit(const char* command) {
  webkit_web_view_execute_editing_command(web_view_, command);
}

void GtkWebWindow::toggle_full_screen() {
  // state_ is the last reported window state; before any report arrives, the window counts as not
  // full screen.
  if ((state_ & GDK_WINDOW_STATE_FULLSCREEN) != 0) {
    gtk_window_unfullscreen(native_window());
  } else {
    gtk_window_fullscreen(native_window());
  }
}

void GtkWebWindow::minimize() {
  gtk_window_iconify(native_window());
}

void GtkWebWindow::toggle_maximized() {
  if (gtk_window_is_maximized(native_window())) {
    gtk_window_unmaximize(native_window());
  } else {
    gtk_window_maximize(native_window());
  }
}

bool GtkWebWindow::download(DownloadEvent& event) {
  // With no download handler, false.
  return options_.on_download ? options_.on_download(event) : false;
}

void GtkWebWindow::apply_saved_state(const WindowState& state) {
  GtkWindow* window = native_window();
  gtk_window_set_decorated(window, state.decorated);
  // The size is always applied, but the position only when it is reachable; normal_ is set just
  // then, so a refused position leaves current_state reading the window's real one.
  gtk_window_resize(window, state.width, state.height);
  if (reachable_on_screen(window, GdkRectangle{state.x, state.y, state.width, state.height})) {
    gtk_window_move(window, state.x, state.y);
    normal_ = Geometry{state.x, state.y, state.width, state.height};
  }
  // Maximise and full screen come after the normal geometry, so leaving them returns to it.
  if (state.maximized) gtk_window_maximize(window);
  if (state.fullscreen) gtk_window_fullscreen(window);
}

WindowState GtkWebWindow::current_state() const {
  Geometry geometry;
  // A recorded normal geometry wins, so a maximised window saves its size from before maximising;
  // without one, the live values are read, whatever the state.
  if (normal_) {
    geometry = *normal_;
  } else {
    gtk_window_get_position(native_window(), &geometry.x, &geometry.y);
    gtk_window_get_size(native_window(), &geometry.width, &geometry.height);
  }
  WindowState state;
  state.width = geometry.width;
  state.height = geometry.height;
  state.x = geometry.x;
  state.y = geometry.y;
  state.maximized = (state_ & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  state.fullscreen = (state_ & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  state.decorated = gtk_window_get_decorated(native_window()) != FALSE;
  state.visible = gtk_widget_get_visible(window_) != FALSE;
  return state;
}

gboolean GtkWebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer self) {
  // TRUE means the decision was taken here; any other decision type returns FALSE and gets the
  // engine's default.
  auto& window = *static_cast<GtkWebWindow*>(self);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      window.decide_navigation(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      window.decide_new_window(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      window.decide_response(decision);
      return TRUE;
  }
  return FALSE;
}

void GtkWebWindow::decide_navigation(WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // With no navigation rule, every navigation is allowed.
  const bool allowed = !options_.on_navigation || options_.on_navigation(request_uri(action));
  if (allowed) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
}

void GtkWebWindow::decide_new_window(WebKitPolicyDecision* decision) {
  // Refused here, the request never comes back through `create`: one request, one call.
  refuse_new_window(webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
  // Ignored after its URL has been handed to on_new_window, so the engine opens no window itself.
  webkit_policy_decision_ignore(decision);
}

GtkWidget* GtkWebWindow::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
  // Returning null means the engine creates no new view.
  static_cast<GtkWebWindow*>(self)->refuse_new_window(action);
  return nullptr;
}

void GtkWebWindow::refuse_new_window(WebKitNavigationAction* action) {
  // The new-window rule gets the URL with default features only.
  if (options_.on_new_window) options_.on_new_window(request_uri(action), WindowFeatures{});
}

void GtkWebWindow::decide_response(WebKitPolicyDecision* decision) {
  auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(response_decision);
  SoupMessageHeaders* headers =
      response != nullptr ? webkit_uri_response_get_http_headers(response) : nullptr;
  const char* disposition =
      headers != nullptr ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  // Downloaded when the engine cannot show the MIME type, or when a Content-Disposition header is
  // one that is_attachment accepts; otherwise the response is shown.
  if (!webkit_response_policy_decision_is_mime_type_supported(response_decision) ||
      (disposition != nullptr && is_attachment(disposition))) {
    webkit_policy_decision_download(decision);
  } else {
    webkit_policy_decision_use(decision);
  }
}

void GtkWebWindow::on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  // Only the started and finished events matter; redirected and committed return early.
  LoadPhase phase{};
  if (event == WEBKIT_LOAD_STARTED) {
    phase = LoadPhase::started;
  } else if (event == WEBKIT_LOAD_FINISHED) {
    phase = LoadPhase::finished;
  } else {
    return;
  }
  if (window.options_.on_page_load) {
    const char* uri = webkit_web_view_get_uri(web_view);
    // A view with no URI yet reports the empty string.
    window.options_.on_page_load(window, PageLoad{uri != nullptr ? uri : "", phase});
  }
  // Runs once: first_page_done_ stays true, and exchange empties the callback before it is called,
  // so a callback set after this point never runs.
  if (phase == LoadPhase::finished && !window.first_page_done_) {
    window.first_page_done_ = true;
    if (auto callback = std::exchange(window.first_page_callback_, nullptr)) callback();
  }
}

// Returning TRUE for that one error stops further handling of it; every other failure returns
// FALSE and takes the default path.
gboolean GtkWebWindow::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error,
                                      gpointer) {
  // A response turned into a download ends its page load this way; the page stays as it was.
  return g_error_matches(error, WEBKIT_POLICY_ERROR,
                         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
}

gboolean GtkWebWindow::on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
  // The page sees a key before the menu's shortcuts do, as on the Mac: a page that handles
  // Ctrl+Z itself keeps it, and Copy does not run twice. What the page leaves, the web view
  // hands back and it arrives here again, when it goes on to the shortcuts.
  auto* window = GTK_WINDOW(widget);
  // Focused widget first, which is the web view; then mnemonics and accelerators, which include
  // the menu's shortcuts.
  if (gtk_window_propagate_key_event(window, event)) return TRUE;
  if (gtk_window_activate_key(window, event)) return TRUE;
  // The window's own key bindings; done here, as the default handler would hand the key to
  // the page a second time.
  gtk_bindings_activate_event(G_OBJECT(window), event);
  // Always TRUE, so GTK's default key handler never runs for this window.
  return TRUE;
}

gboolean GtkWebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  // TRUE from a delete event keeps the window open; only a cancel answer does that.
  return handle_window_event(window, WindowEvent::close_requested) == CloseAnswer::cancel;
}

gboolean GtkWebWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  // A maximise arrives as a new size and a new state in either order; read the geometry
  // once both have been seen.
  if (window.capture_source_ == 0) {
    // One idle source at a time: a burst of configure events during a drag gives a single capture
    // once the main loop is idle.
    window.capture_source_ = g_idle_add(on_capture_geometry, self);
  }
  // FALSE lets GTK carry on handling the event.
  return FALSE;
}

gboolean GtkWebWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  // The whole new state replaces the old one, not just the bits that changed.
  static_cast<GtkWebWindow*>(self)->state_ = event->new_window_state;
  return FALSE;
}

void GtkWebWindow::on_destroy(GtkWidget*, gpointer self) {
  // Set while GTK destroys the window; the destructor reads it to skip its own destroy.
  static_cast<GtkWebWindow*>(self)->closed_ = true;
}

gboolean GtkWebWindow::on_capture_geometry(gpointer self) {
  auto& window = *static_cast<GtkWebWindow*>(self);
  // Cleared before capturing, so a configure event that arrives afterwards schedules a fresh
  // capture.
  window.capture_source_ = 0;
  window.capture_geometry();
  return G_SOURCE_REMOVE;
}

void GtkWebWindow::capture_geometry() {
  // Closed, hidden or non-normal windows leave normal_ as it was: the last normal geometry.
  if (closed_ || !gtk_widget_get_visible(window_) || (state_ & not_normal) != 0) return;
  Geometry geometry;
  gtk_window_get_position(native_window(), &geometry.x, &geometry.y);
  gtk_window_get_size(native_window(), &geometry.width, &geometry.height);
  normal_ = geometry;
}

}  // namespace tavelle::gtk_shell
