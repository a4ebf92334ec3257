#include "sign_in/sign_in.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/system_services.hpp"
#include "service/service.hpp"

namespace tavelle {

namespace {

constexpr std::size_t verifier_bytes = 32;
constexpr std::size_t max_next_bytes = 200;

// A JSON string literal, so no inserted value can leave its quotation marks. Text that is
// not UTF-8 is written with U+FFFD rather than refused.
std::string json_literal(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool is_next_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '/';
}

bool is_recognised_error(std::string_view kind) {
  return kind == "apple" || kind == "apple-email" || kind == "unverified";
}

}  // namespace

std::string base64url(std::string_view bytes) {
  std::string out = system_services::base64(bytes);
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return out;
}

std::string make_verifier() {
  std::array<unsigned char, verifier_bytes> random{};
  // Without secure random bytes there is no secret to keep: better no sign-in than a
  // guessable one.
  if (!system_services::random_bytes(random)) return {};
  return base64url(std::string_view(reinterpret_cast<const char*>(random.data()), random.size()));
}

std::string challenge_for(std::string_view verifier) {
  const auto digest = system_services::sha256(verifier);
  return base64url(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string next_path_for(const std::optional<std::string>& next) {
  std::string path(route::app);
  if (!next || next->empty() || next->size() > max_next_bytes) return path;
  const std::string_view n = *next;
  // Only a plain path inside the service: no second slash that would name another host, no
  // dots, escapes, queries or fragments.
  if (n.front() != '/' || n.starts_with("//")) return path;
  for (char c : n)
    if (!is_next_char(c)) return path;
  path += n;
  return path;
}

void start_desktop_sign_in(App& app, std::string_view route,
                           const std::optional<std::string>& next) {
  std::string verifier = make_verifier();
  if (verifier.empty()) return;
  const std::string challenge = challenge_for(verifier);
  if (challenge.empty()) return;
  std::string provider = route.find("apple") != std::string_view::npos ? "apple" : "google";

  app.state.pending_sign_in.put(
      PendingSignIn{std::move(verifier), next_path_for(next), std::move(provider)});

  const auto start = service_url(route);
  if (!start) return;
  std::string text(start->href());
  text += "?client=desktop&challenge=";
  text += challenge;
  open_external(app, text);
}

void handle_sign_in_callback(App& app, std::string_view payload) {
  // Decoded whole before anything happens, so a bad notification changes nothing.
  const auto json = nlohmann::json::parse(payload, nullptr, /*allow_exceptions=*/false);
  if (!json.is_array()) return;
  std::vector<url::Url> urls;
  urls.reserve(json.size());
  for (const auto& element : json) {
    if (!element.is_string()) return;
    auto parsed = url::parse(element.get_ref<const std::string&>());
    if (!parsed) return;
    urls.push_back(std::move(*parsed));
  }
  handle_sign_in_urls(app, urls);
}

void handle_sign_in_urls(App& app, std::span<const url::Url> urls) {
  for (const url::Url& callback : urls) {
    if (callback.scheme() != custom_scheme) continue;
    if (!callback.has_host() || callback.host() != callback_host) continue;

    // Used up now, whatever the outcome: a code is good for one exchange only.
    const std::optional<PendingSignIn> pending = app.state.pending_sign_in.take();
    const std::string provider = pending ? pending->provider : "google";
    const auto params = query_params(callback);

    if (const auto error = params.find(std::string(query_key::error)); error != params.end()) {
      show_sign_in_error(app, is_recognised_error(error->second) ? error->second : provider);
      continue;
    }
    if (const auto code = params.find(std::string(query_key::code));
        code != params.end() && pending) {
      run_in_main_window(app, exchange_script(code->second, *pending));
      continue;
    }
    show_sign_in_error(app, provider);
  }
}

std::string exchange_script(std::string_view code, const PendingSignIn& pending) {
  // Members in this order: the service reads the body as written.
  nlohmann::ordered_json body;
  body["code"] = std::string(code);
  body["verifier"] = pending.verifier;
  const std::string body_text =
      body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  const std::string next = json_literal(pending.next_path);
  const std::string fail = json_literal(std::string(route::sign_in_error) + pending.provider);

  std::string script;
  script += "(async () => {\n";
  script += "  try {\n";
  script += "    const r = await fetch(\"/api/auth/desktop/exchange\", { method: \"POST\", ";
  script += "credentials: \"same-origin\", headers: { \"content-type\": \"application/json\" }, ";
  script += "body: JSON.stringify(" + body_text + ") });\n";
  script += "    location.replace(r.ok ? " + next + " : " + fail + ");\n";
  script += "  } catch { location.replace(" + fail + "); }\n";
  script += "})();";
  return script;
}

void show_sign_in_error(App& app, std::string_view kind) {
  run_in_main_window(app, "location.replace(" +
                              json_literal(std::string(route::sign_in_error) + std::string(kind)) +
                              ")");
}

void run_in_main_window(App& app, std::string script) {
  WebWindow* window = app.platform.window(main_window_label);
  if (window == nullptr) return;
  window->show();
  window->focus();

  bool on_service = false;
  if (const auto current = window->current_url()) {
    const auto parsed = url::parse(*current);
    on_service = parsed && is_service_url(*parsed);
  }
  if (on_service) {
    window->evaluate_script(std::move(script));
    return;
  }
  // Only a page of the service may run it: wait for the sign-in page to finish loading.
  app.state.pending_script.put(std::move(script));
  navigate_main_window(app, route::sign_in);
}

void run_pending_script(App& app, WebWindow& window, const PageLoad& load) {
  if (load.phase != LoadPhase::finished) return;
  const auto page = url::parse(load.url);
  if (!page || !is_service_url(*page)) return;
  if (auto script = app.state.pending_script.take()) window.evaluate_script(std::move(*script));
}

}  // namespace tavelle
