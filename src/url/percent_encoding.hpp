// Percent-encoding and the percent-encode sets of the URL Standard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace url {

enum class EncodeSet : std::uint8_t {
  c0_control,
  fragment,
  query,
  special_query,
  path,
  userinfo,
  component,
  form_urlencoded,
};

// True when the byte must be percent-encoded under `set` (bytes >= 0x80 always are).
bool in_encode_set(unsigned char byte, EncodeSet set) noexcept;

// Appends UTF-8 `input` to `out`, percent-encoding every byte in `set`.
// With `space_as_plus`, U+0020 becomes "+" (the form serializer's rule).
void percent_encode_append(std::string& out, std::string_view input, EncodeSet set,
                           bool space_as_plus = false);
std::string percent_encode(std::string_view input, EncodeSet set, bool space_as_plus = false);

// Percent-decodes bytes ("%zz" and a lone "%" stay as they are). The result is bytes, not
// necessarily UTF-8.
std::string percent_decode(std::string_view input);

}  // namespace url
