#include <string>

#include "navigation/navigation.hpp"
#include "service/service.hpp"
#include "sign_in/sign_in.hpp"

namespace tavelle {

namespace {

bool is_web_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https";
}

}  // namespace

bool navigation_policy(App& app, const url::Url& target) {
  const std::string_view scheme = target.scheme();
  if (scheme == "about" || scheme == "data" || scheme == "blob" || scheme == asset_scheme)
    return true;
  // Local files are never opened on behalf of web content.
  if (scheme == "file") return false;
  if (!is_web_scheme(scheme)) {
    open_external(app, target.href());
    return false;
  }
  if (is_service_url(target)) {
    // Compared as the parser writes the path: an escaped or differently cased route is an
    // ordinary page of the service.
    const std::string_view path = target.path();
    if (path != route::google_sign_in && path != route::apple_sign_in) return true;
    const auto params = query_params(target);
    std::optional<std::string> next;
    if (const auto found = params.find(std::string(query_key::next)); found != params.end())
      next = found->second;
    start_desktop_sign_in(app, path, next);
    return false;
  }
  if (is_trusted_embed_host(target.host())) return true;
  open_external(app, target.href());
  return false;
}

void handle_new_window(App& app, const url::Url& target, const WindowFeatures& /*features*/) {
  const std::string_view scheme = target.scheme();
  if (is_web_scheme(scheme) || scheme == "mailto") open_external(app, target.href());
}

}  // namespace tavelle
