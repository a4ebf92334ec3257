// Percent-encoding and percent-decoding, as the URL Standard defines them.
#include "url/percent_encoding.hpp"

#include "url/encode_sets.hpp"
#include "url/unicode.hpp"

namespace url {

bool in_encode_set(unsigned char byte, EncodeSet set) noexcept {
  return detail::in_set(byte, detail::set_bit(set));
}

// The URL Standard's "percent-encode after encoding" with UTF-8 as the encoding.
void percent_encode_append(std::string& out, std::string_view input, EncodeSet set,
                           bool space_as_plus) {
  const std::uint8_t mask = detail::set_bit(set);
  if (!space_as_plus) {
    detail::append_encoded(out, input, mask);
    return;
  }
  // A space becomes "+" only where the set would escape it; split the input on spaces.
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != ' ') continue;
    detail::append_encoded(out, input.substr(start, i - start), mask);
    if (i < input.size()) {
      if (detail::in_set(' ', mask)) {
        out += '+';
      } else {
        out += ' ';
      }
    }
    start = i + 1;
  }
}

std::string percent_encode(std::string_view input, EncodeSet set, bool space_as_plus) {
  std::string out;
  out.reserve(input.size());
  percent_encode_append(out, input, set, space_as_plus);
  return out;
}

// The URL Standard's percent-decode of a byte sequence.
std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  // 2. For each byte:
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto byte = static_cast<unsigned char>(input[i]);
    // 2.1-2.2 Anything but "%" and two hex digits stays as it is.
    if (byte != '%' || i + 2 >= input.size() ||
        !detail::is_ascii_hex_digit(static_cast<unsigned char>(input[i + 1])) ||
        !detail::is_ascii_hex_digit(static_cast<unsigned char>(input[i + 2]))) {
      out += static_cast<char>(byte);
      continue;
    }
    // 2.3 The two digits are one byte.
    out += static_cast<char>(detail::hex_value(static_cast<unsigned char>(input[i + 1])) * 16 +
                             detail::hex_value(static_cast<unsigned char>(input[i + 2])));
    i += 2;
  }
  return out;
}

}  // namespace url
