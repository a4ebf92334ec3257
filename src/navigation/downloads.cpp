#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "navigation/navigation.hpp"
#include "url/form_urlencoded.hpp"

namespace tavelle {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view fallback_name = "Download";
// The bytes as UTF-8, invalid sequences replaced by U+FFFD. A NUL byte is replaced too: the
// file system would cut the name there.
std::string as_utf8(std::string_view bytes) {
  const std::string text = url::utf8_decode_without_bom(std::string(bytes));
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\0')
      out += "\xEF\xBF\xBD";
    else
      out += c;
  }
  return out;
}

// A name that stays inside the download folder, or nothing.
std::optional<std::string> usable(std::string name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

std::optional<std::string> name_from_url(std::string_view text) {
  const auto parsed = url::parse(text);
  if (!parsed || parsed->has_opaque_path()) return std::nullopt;
  const std::string_view path = parsed->path();
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // As the URL writes it: escapes stay escaped.
  return usable(std::string(path.substr(slash + 1)));
}

std::string choose_name(const DownloadEvent& event) {
  if (auto name = usable(as_utf8(event.destination.filename().native()))) return *name;
  if (auto name = name_from_url(event.url)) return *name;
  return std::string(fallback_name);
}

bool is_taken(const fs::path& candidate, const std::map<DownloadId, fs::path>& in_flight) {
  if (std::any_of(in_flight.begin(), in_flight.end(),
                  [&](const auto& entry) { return entry.second == candidate; }))
    return true;
  // The link itself counts, dangling or not: a download never writes through a link. An
  // entry the file system cannot tell about is left to the shell, which then fails to save.
  std::error_code error;
  const auto type = fs::symlink_status(candidate, error).type();
  return type != fs::file_type::not_found && type != fs::file_type::none;
}

fs::path free_path(const fs::path& folder, const std::string& name,
                   const std::map<DownloadId, fs::path>& in_flight) {
  // A leading dot starts a hidden name, not an extension.
  const auto dot = name.rfind('.');
  const bool has_extension = dot != std::string::npos && dot != 0;
  const std::string stem = has_extension ? name.substr(0, dot) : name;
  const std::string suffix = has_extension ? name.substr(dot) : std::string();

  fs::path candidate = folder / name;
  for (unsigned long long counter = 2; is_taken(candidate, in_flight); ++counter)
    candidate = folder / (stem + " " + std::to_string(counter) + suffix);
  return candidate;
}

std::optional<fs::path> account_home() {
  long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::size_t size = hint > 0 ? static_cast<std::size_t>(hint) : 4096;
  for (int attempt = 0; attempt < 8; ++attempt, size *= 2) {
    std::vector<char> buffer(size);
    passwd entry{};
    passwd* result = nullptr;
    const int status = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result);
    if (status == ERANGE) continue;
    if (status != 0 || result == nullptr || result->pw_dir == nullptr || *result->pw_dir == '\0')
      return std::nullopt;
    return fs::path(result->pw_dir);
  }
  return std::nullopt;
}

// The token characters of HTTP (RFC 9110, section 5.6.2).
bool is_token_char(char c) noexcept {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

}  // namespace

bool is_attachment(std::string_view value) noexcept {
  const auto start = value.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  value.remove_prefix(start);
  const auto end = std::find_if_not(value.begin(), value.end(), is_token_char);
  const std::string_view type(value.data(), static_cast<std::size_t>(end - value.begin()));
  constexpr std::string_view attachment = "attachment";
  return std::equal(type.begin(), type.end(), attachment.begin(), attachment.end(),
                    [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

fs::path download_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return fs::path(home) / "Downloads";
  if (auto home = account_home()) return *home / "Downloads";
  return fs::path("Downloads");
}

bool handle_download(App& app, DownloadEvent& event) {
  State& state = app.state;
  if (event.kind == DownloadEvent::Kind::requested) {
    const fs::path folder = download_folder();
    const std::string name = choose_name(event);
    // Chosen and reserved in one step, so a second download in flight never gets this name.
    std::lock_guard lock(state.downloads_mutex);
    state.downloads_in_flight.erase(event.id);
    event.destination = free_path(folder, name, state.downloads_in_flight);
    state.downloads_in_flight.emplace(event.id, event.destination);
    return true;
  }

  {
    std::lock_guard lock(state.downloads_mutex);
    state.downloads_in_flight.erase(event.id);
  }
  if (event.success && !event.destination.empty()) app.platform.reveal_file(event.destination);
  return true;
}

}  // namespace tavelle
