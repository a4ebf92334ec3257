// What a launch of the executable carries: URLs opened with the application.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavelle::gtk_shell {

// The deep-link notification for a launch: the arguments that parse as absolute URLs, in
// order, as a JSON array of strings. Nothing when there are none. Which of the URLs mean
// anything is the application's to decide.
std::optional<std::string> deep_link_payload(std::span<const std::string_view> arguments);

}  // namespace tavelle::gtk_shell
