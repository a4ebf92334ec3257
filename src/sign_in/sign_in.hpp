// Desktop sign-in: the hand-off to the default browser with a proof key, and the return
// through the custom URL scheme, finished by a script in the main window.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/app.hpp"
#include "url/url.hpp"

namespace tavelle {

// 32 random bytes as unpadded base64url (43 characters).
std::string make_verifier();
// The S256 challenge: unpadded base64url of SHA-256 over the verifier's ASCII text.
std::string challenge_for(std::string_view verifier);
std::string base64url(std::string_view bytes);

// "/app" + next when next is an acceptable return route, else "/app".
std::string next_path_for(const std::optional<std::string>& next);

// Records a new pending sign-in and opens the service's sign-in start URL externally.
// `route` is one of the two sign-in routes; `next` the decoded "next" value, if any.
void start_desktop_sign_in(App& app, std::string_view route, const std::optional<std::string>& next);

// The deep-link listener: `payload` is the facility's JSON array of URL strings. A payload
// that is not such an array is ignored whole.
void handle_sign_in_callback(App& app, std::string_view payload);
void handle_sign_in_urls(App& app, std::span<const url::Url> urls);

// The script that posts code and verifier to the exchange route and then leaves the page.
std::string exchange_script(std::string_view code, const PendingSignIn& pending);

void show_sign_in_error(App& app, std::string_view kind);

// Runs the script in the main window once it shows a page of the service.
void run_in_main_window(App& app, std::string script);

// The page-load hook of the main window.
void run_pending_script(App& app, WebWindow& window, const PageLoad& load);

}  // namespace tavelle
