/*
 * Names the service origin fixed at build time and classifies and builds URLs against it. Each
 * caller parses the origin text anew through origin_or_exit, which ends the process if the text
 * cannot be read, so service_url, is_service_url and navigate_main_window all see the same parsed
 * origin. Other helpers build asset URLs, read query parameters and match embed hosts.
 */
#include "service/service.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "url/form_urlencoded.hpp"

#ifndef TAVELLE_SERVICE_ORIGIN
#error "TAVELLE_SERVICE_ORIGIN must name the service origin the client is built for"
#endif

namespace tavelle {

std::string_view service_origin_text() noexcept {
  return TAVELLE_SERVICE_ORIGIN;
}

Expected<url::Url> parse_origin(std::string_view text) {
  auto parsed = url::parse(text);
  if (!parsed) return Error{"valid origin: " + std::string(url::describe(parsed.error()))};
  return std::move(*parsed);
}

url::Url service_origin() {
  // Parsed on every use on purpose: the origin text is the single source of truth.
  return origin_or_exit(service_origin_text());
}

url::Url origin_or_exit(std::string_view text) {
  auto origin = parse_origin(text);
  if (!origin) {
    // A client built for an origin it cannot read has nothing to show.
    std::fprintf(stderr, "%s\n", origin.error().description.c_str());
    std::exit(EXIT_FAILURE);
  }
  return std::move(origin).value();
}

std::optional<url::Url> service_url(std::string_view route) {
  const url::Url origin = service_origin();
  auto resolved = url::parse(route, &origin);
  if (!resolved) return std::nullopt;
  return std::move(*resolved);
}

namespace {

std::optional<std::uint16_t> effective_port(const url::Url& u) {
  if (u.port()) return u.port();
  return url::default_port(u.scheme());
}

}  // namespace

bool is_service_url(const url::Url& target, const url::Url& origin) {
  if (target.scheme() != origin.scheme()) return false;
  if (target.has_host() != origin.has_host()) return false;
  if (target.host() != origin.host()) return false;
  return effective_port(target) == effective_port(origin);
}

bool is_service_url(const url::Url& target) {
  return is_service_url(target, service_origin());
}

std::map<std::string, std::string> query_params(const url::Url& target) {
  std::map<std::string, std::string> params;
  const auto query = target.query();
  if (!query || query->empty()) return params;
  for (auto& [key, value] : url::form_urlencoded_parse(*query))
    params.insert_or_assign(std::move(key), std::move(value));  // the last repeat wins
  return params;
}

bool is_trusted_embed_host(std::string_view host) noexcept {
  if (std::find(trusted_embed_hosts.begin(), trusted_embed_hosts.end(), host) !=
      trusted_embed_hosts.end())
    return true;
  // Any subdomain, at any depth, but never the bare domain nor a name that merely ends
  // with the same letters.
  return std::any_of(trusted_embed_domains.begin(), trusted_embed_domains.end(),
                     [host](std::string_view domain) {
                       // The character before the suffix must be a dot. For the domain
                       // example.com, a.example.com matches, while badexample.com and example.com
                       // itself do not.
                       return host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.';
                     });
}

std::string asset_url(std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  std::string url(asset_scheme);
  url += "://";
  url += asset_host;
  url += '/';
  url += path;
  return url;
}

std::string first_page_url(const FirstPage& page) {
  if (const auto* asset = std::get_if<AssetPage>(&page)) return asset_url(asset->path);
  return std::get<std::string>(page);
}

void open_external(App& app, std::string_view url) {
  app.platform.open_external(url);
}

void navigate_main_window(App& app, std::string_view route) {
  WebWindow* window = app.platform.window(main_window_label);
  // Does nothing when there is no main window or when the route does not resolve against the
  // origin.
  if (window == nullptr) return;
  const auto target = service_url(route);
  if (!target) return;
  window->navigate(target->href());
}

}  // namespace tavelle
