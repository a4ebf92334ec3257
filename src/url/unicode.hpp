// Byte-level helpers shared by the URL parser, the host parser and the encoders.
// Internal to the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace url::detail {

constexpr bool is_ascii_digit(unsigned char b) noexcept {
  return b >= '0' && b <= '9';
}
constexpr bool is_ascii_alpha(unsigned char b) noexcept {
  return (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
}
constexpr bool is_ascii_hex_digit(unsigned char b) noexcept {
  return is_ascii_digit(b) || ((b | 0x20) >= 'a' && (b | 0x20) <= 'f');
}
constexpr unsigned char to_ascii_lower(unsigned char b) noexcept {
  return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b | 0x20) : b;
}
constexpr unsigned hex_value(unsigned char b) noexcept {
  return is_ascii_digit(b) ? b - '0' : (b | 0x20) - 'a' + 10;
}

inline constexpr char kUpperHex[] = "0123456789ABCDEF";

// One step of the Encoding Standard's UTF-8 decoder over bytes [p, end), p < end and
// *p >= 0x80. Returns how many bytes it consumed; `valid` tells whether they form one code
// point or one maximal ill-formed subpart, which decodes to a single U+FFFD.
inline std::size_t utf8_step(const unsigned char* p, const unsigned char* end,
                             bool& valid) noexcept {
  const unsigned lead = p[0];
  std::size_t need = 0;
  unsigned lower = 0x80;
  unsigned upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
  } else {
    valid = false;
    return 1;
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (p + i == end || p[i] < lower || p[i] > upper) {
      valid = false;
      return i;  // the offending byte is read again as the start of the next step
    }
    lower = 0x80;
    upper = 0xBF;
  }
  valid = true;
  return need + 1;
}

// True when `bytes` is well-formed UTF-8.
inline bool is_valid_utf8(std::string_view bytes) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p != end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    bool valid = false;
    p += utf8_step(p, end, valid);
    if (!valid) return false;
  }
  return true;
}

}  // namespace url::detail
