/*
 * Reads the disposition type of a Content-Disposition value: it skips leading blanks and tabs,
 * takes the run of token characters that follows, and compares it case-insensitively with
 * "attachment".
 */
#include "shells/gtk/content_disposition.hpp"

#include <algorithm>

namespace tavelle::gtk_shell {
namespace {

// The token characters of HTTP (RFC 9110, section 5.6.2).
bool is_token_char(char c) noexcept {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

char lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool is_attachment(std::string_view value) noexcept {
  const auto start = value.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  value.remove_prefix(start);
  // The type ends at the first non-token character, so "attachment; filename=a.pdf" yields
  // "attachment", while "attachments" is compared whole and does not match.
  const auto end = std::find_if_not(value.begin(), value.end(), is_token_char);
  const std::string_view type(value.data(), static_cast<std::size_t>(end - value.begin()));
  constexpr std::string_view attachment = "attachment";
  // Only the header's side is lowered because the constant is already lowercase; a type of any
  // other length fails std::equal.
  return std::equal(type.begin(), type.end(), attachment.begin(), attachment.end(),
                    [](char a, char b) { return lower(a) == b; });
}

}  // namespace tavelle::gtk_shell
