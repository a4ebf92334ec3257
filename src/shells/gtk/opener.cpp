/*
 * Hands URLs to the desktop's default handlers and asks the file manager, over the session bus, to
 * show a file. show_in_file_manager runs as a chain of asynchronous steps (make the URI, get the
 * bus, call ShowItems), and any step that fails ends the chain silently.
 */
#include "shells/gtk/opener.hpp"

#include <gdk/gdk.h>
#include <gio/gio.h>

#include <string>
#include <system_error>

#include "shells/gtk/glib_ptr.hpp"

namespace tavelle::gtk_shell {
namespace {

void on_show_items_answered(GObject* connection, GAsyncResult* result, gpointer) {
  // Finishing the call releases the pending reply; an error is dropped because no GError is
  // passed.
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, nullptr);
  if (reply != nullptr) g_variant_unref(reply);
}

// `uri` is a g_malloc'ed file URI, owned by this call.
void on_session_bus(GObject*, GAsyncResult* result, gpointer uri) {
  // Taking ownership first means the URI is freed on every path, including a failed bus lookup.
  GCharPtr file_uri(static_cast<char*>(uri));
  GObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, nullptr));
  if (!bus) return;
  const char* items[] = {file_uri.get(), nullptr};
  g_dbus_connection_call(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems",
                         g_variant_new("(^ass)", items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, on_show_items_answered, nullptr);
}

}  // namespace

void open_with_default_handler(std::string_view url) {
  const std::string text(url);
  GdkDisplay* display = gdk_display_get_default();
  // Without a default display the launch goes ahead with a null context.
  GObjectPtr<GdkAppLaunchContext> context(
      display != nullptr ? gdk_display_get_app_launch_context(display) : nullptr);
  g_app_info_launch_default_for_uri(text.c_str(), G_APP_LAUNCH_CONTEXT(context.get()), nullptr);
}

void show_in_file_manager(const std::filesystem::path& path) {
  std::error_code error;
  // canonical fails for a file that does not exist, and the request is then dropped without a
  // word.
  const std::filesystem::path canonical = std::filesystem::canonical(path, error);
  if (error) return;
  char* uri = g_filename_to_uri(canonical.c_str(), nullptr, nullptr);
  if (uri == nullptr) return;
  // Ownership of `uri` passes to on_session_bus, which frees it.
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_session_bus, uri);
}

}  // namespace tavelle::gtk_shell
