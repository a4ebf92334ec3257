#include "shells/gtk/web_context.hpp"

#include <gio/gio.h>

#include <string>

#include "app/assets.hpp"
#include "config/identity.hpp"
#include "service/service.hpp"

namespace tavelle::gtk_shell {
namespace {

// The application's own folder under a base folder of the user's.
std::string own_folder(const char* base) {
  const std::string identifier(config::identifier);
  GCharPtr path(g_build_filename(base, identifier.c_str(), nullptr));
  return path.get();
}

// The embedded pages, served as they are: their content type and nothing added.
void serve_asset(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto asset = load_asset(path != nullptr ? path : "");
  if (!asset) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such page"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  const auto length = static_cast<gint64>(asset->body.size());
  GBytes* bytes = g_bytes_new(asset->body.data(), asset->body.size());
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  const std::string content_type(asset->content_type);
  webkit_uri_scheme_request_finish(request, stream.get(), length, content_type.c_str());
}

}  // namespace

GObjectPtr<WebKitWebContext> make_web_context() {
  // The user stays signed in across launches: the service's cookies and storage live in the
  // application's folders, as the system web view keeps them on the Mac.
  const std::string data = own_folder(g_get_user_data_dir());
  const std::string cache = own_folder(g_get_user_cache_dir());
  GObjectPtr<WebKitWebsiteDataManager> manager(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(
      webkit_web_context_new_with_website_data_manager(manager.get()));
  GCharPtr cookies(g_build_filename(data.c_str(), "cookies.sqlite", nullptr));
  webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context.get()),
                                               cookies.get(),
                                               WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

  const std::string scheme(asset_scheme);
  webkit_web_context_register_uri_scheme(context.get(), scheme.c_str(), serve_asset, nullptr,
                                         nullptr);
  // The offline page is the application's own: a secure context, like a page of the service.
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context.get()), scheme.c_str());
  return context;
}

}  // namespace tavelle::gtk_shell
