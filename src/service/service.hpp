// The service's fixed values and the operations over them that the rest of the application
// shares.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/app.hpp"
#include "core/expected.hpp"
#include "url/url.hpp"

namespace tavelle {

// Routes under the service origin; compared case-sensitively.
namespace route {
inline constexpr std::string_view app = "/app";
inline constexpr std::string_view forms = "/app/forms";
inline constexpr std::string_view responses = "/app/responses";
inline constexpr std::string_view sign_in = "/app/sign-in";
inline constexpr std::string_view sign_in_error = "/app/sign-in?error=";  // + error kind
inline constexpr std::string_view google_sign_in = "/api/auth/google";
inline constexpr std::string_view apple_sign_in = "/api/auth/apple/start";
inline constexpr std::string_view desktop_exchange = "/api/auth/desktop/exchange";
}  // namespace route

namespace query_key {
inline constexpr std::string_view next = "next";
inline constexpr std::string_view client = "client";
inline constexpr std::string_view challenge = "challenge";
inline constexpr std::string_view code = "code";
inline constexpr std::string_view error = "error";
}  // namespace query_key

inline constexpr std::string_view custom_scheme = "tavelle-mac";
inline constexpr std::string_view callback_host = "auth";
inline constexpr std::string_view main_window_label = "main";
inline constexpr std::string_view start_page = "index.html";
// The scheme and host under which the shells serve the embedded assets.
inline constexpr std::string_view asset_scheme = "tavelle-asset";
inline constexpr std::string_view asset_host = "localhost";
inline constexpr std::string_view user_agent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/18.5 Safari/605.1.15 TavelleMac/1.0.1";

// Outside hosts whose pages may load in the main window: exact names, then domains whose
// subdomains match.
inline constexpr std::array<std::string_view, 6> trusted_embed_hosts = {
    "challenges.cloudflare.com", "www.youtube.com", "www.youtube-nocookie.com",
    "player.vimeo.com",          "www.loom.com",    "js.stripe.com",
};
inline constexpr std::array<std::string_view, 2> trusted_embed_domains = {"stripe.com",
                                                                          "stripe.network"};

// The origin text the application was built with.
std::string_view service_origin_text() noexcept;

// Parses an origin text; the error reads "valid origin" and the parser's description.
Expected<url::Url> parse_origin(std::string_view text);

// The parsed service origin. Ends the process with "valid origin ..." when it does not parse.
url::Url service_origin();
// The same for any origin text: how service_origin ends the process.
url::Url origin_or_exit(std::string_view text);

// `route` resolved against the service origin.
std::optional<url::Url> service_url(std::string_view route);

// Same scheme, host and effective port as the service origin (or as `origin`).
bool is_service_url(const url::Url& target);
bool is_service_url(const url::Url& target, const url::Url& origin);

// The URL's query decoded as application/x-www-form-urlencoded; the last repeated key wins.
std::map<std::string, std::string> query_params(const url::Url& target);

// Matches a serialised host against the trusted embed hosts.
bool is_trusted_embed_host(std::string_view host) noexcept;

// The address of an embedded asset under the asset scheme ("index.html" →
// "tavelle-asset://localhost/index.html").
std::string asset_url(std::string_view path);
// The address a web view loads for a first page: remote as it is, an asset by asset_url.
std::string first_page_url(const FirstPage& page);

// Hands the URL to the system's default handler; every failure is ignored.
void open_external(App& app, std::string_view url);

// Sends the main window, if there is one, to a route of the service. Neither shows nor
// focuses it; every failure is ignored.
void navigate_main_window(App& app, std::string_view route);

}  // namespace tavelle
