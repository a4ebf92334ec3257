#include "shells/gtk/launch_arguments.hpp"

#include <nlohmann/json.hpp>

#include "url/url.hpp"

namespace tavelle::gtk_shell {

std::optional<std::string> deep_link_payload(std::span<const std::string_view> arguments) {
  auto urls = nlohmann::json::array();
  for (const std::string_view argument : arguments) {
    if (url::parse(argument)) urls.push_back(std::string(argument));
  }
  if (urls.empty()) return std::nullopt;
  // Arguments are bytes; the payload is UTF-8, read the way the URL parser reads them.
  return urls.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tavelle::gtk_shell
