/*
 * Connects each download of a web context to the GtkWebWindow whose web view started it. On start,
 * the window pointer is stored on the download object and three signal handlers are attached. The
 * window's download callback chooses the destination; a failure only sets a flag on the object,
 * and the finished event reports that flag as success. The WindowFinder given to route_downloads
 * is the signal's user data, so it must outlive the context.
 */
#include "shells/gtk/downloads.hpp"

#include <filesystem>
#include <system_error>

#include "shells/gtk/web_window.hpp"

namespace tavelle::gtk_shell {
namespace {

constexpr const char* window_key = "tavelle-window";
constexpr const char* failed_key = "tavelle-failed";

GtkWebWindow* window_of(WebKitDownload* download) {
  return static_cast<GtkWebWindow*>(g_object_get_data(G_OBJECT(download), window_key));
}

DownloadEvent event_for(WebKitDownload* download, DownloadEvent::Kind kind) {
  DownloadEvent event;
  event.kind = kind;
  // The download object's address serves as the id, so the requested and finished events of one
  // download carry the same value.
  event.id = reinterpret_cast<DownloadId>(download);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  if (uri != nullptr) event.url = uri;
  return event;
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer) {
  DownloadEvent event = event_for(download, DownloadEvent::Kind::requested);
  if (suggested_name != nullptr) event.destination = suggested_name;
  GtkWebWindow* window = window_of(download);
  // The window must both accept the request and fill in a destination; otherwise the download is
  // cancelled, and TRUE is returned so no other handler picks a location.
  if (window == nullptr || !window->download(event) || event.destination.empty()) {
    webkit_download_cancel(download);
    return TRUE;
  }
  std::error_code error;
  // A relative destination is made absolute against the working directory; if that fails, the text
  // is used as given.
  std::filesystem::path destination = std::filesystem::absolute(event.destination, error);
  if (error) destination = event.destination;
  // The name was chosen to be free; should a file appear there meanwhile, the download fails
  // rather than replace it.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, destination.c_str());
  return TRUE;
}

void on_failed(WebKitDownload* download, GError*, gpointer) {
  // Only marks the download; on_finished turns the mark into the event's success value.
  g_object_set_data(G_OBJECT(download), failed_key, GINT_TO_POINTER(1));
}

void on_finished(WebKitDownload* download, gpointer) {
  GtkWebWindow* window = window_of(download);
  if (window == nullptr) return;
  DownloadEvent event = event_for(download, DownloadEvent::Kind::finished);
  if (const char* destination = webkit_download_get_destination(download)) {
    event.destination = destination;
  }
  // success is false exactly when on_failed set the flag on this download.
  event.success = g_object_get_data(G_OBJECT(download), failed_key) == nullptr;
  window->download(event);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer finder) {
  GtkWebWindow* window =
      static_cast<WindowFinder*>(finder)->window_of(webkit_download_get_web_view(download));
  if (window == nullptr) {
    // Nobody to ask where it goes; the engine would pick a name of its own.
    webkit_download_cancel(download);
    return;
  }
  // The window is stored before the handlers are connected, so each later signal finds it through
  // window_of without asking the finder again.
  g_object_set_data(G_OBJECT(download), window_key, window);
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

void route_downloads(WebKitWebContext* context, WindowFinder& finder) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), &finder);
}

}  // namespace tavelle::gtk_shell
