// The percent-encode sets of the URL Standard as one constexpr table, and the inline
// encoders the parser's hot loops use. Internal to the library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "url/percent_encoding.hpp"
#include "url/unicode.hpp"

namespace url::detail {

constexpr std::uint8_t set_bit(EncodeSet set) noexcept {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(set));
}

// One byte per input byte, one bit per set: each set is the one before it plus a few bytes,
// as the URL Standard builds them.
constexpr std::array<std::uint8_t, 256> make_encode_table() noexcept {
  std::array<std::uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    const bool c0_control = b < 0x20 || b > 0x7E;
    const bool fragment = c0_control || b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
    const bool query = c0_control || b == ' ' || b == '"' || b == '#' || b == '<' || b == '>';
    const bool special_query = query || b == '\'';
    const bool path = query || b == '?' || b == '^' || b == '`' || b == '{' || b == '}';
    const bool userinfo = path || b == '/' || b == ':' || b == ';' || b == '=' || b == '@' ||
                          (b >= '[' && b <= '^') || b == '|';
    const bool component = userinfo || (b >= '$' && b <= '&') || b == '+' || b == ',';
    const bool form = component || b == '!' || (b >= '\'' && b <= ')') || b == '~';
    std::uint8_t bits = 0;
    if (c0_control) bits |= set_bit(EncodeSet::c0_control);
    if (fragment) bits |= set_bit(EncodeSet::fragment);
    if (query) bits |= set_bit(EncodeSet::query);
    if (special_query) bits |= set_bit(EncodeSet::special_query);
    if (path) bits |= set_bit(EncodeSet::path);
    if (userinfo) bits |= set_bit(EncodeSet::userinfo);
    if (component) bits |= set_bit(EncodeSet::component);
    if (form) bits |= set_bit(EncodeSet::form_urlencoded);
    table[b] = bits;
  }
  return table;
}

inline constexpr std::array<std::uint8_t, 256> kEncodeTable = make_encode_table();

constexpr bool in_set(unsigned char byte, std::uint8_t set_mask) noexcept {
  return (kEncodeTable[byte] & set_mask) != 0;
}

template <typename Out>
inline void append_percent_byte(Out& out, unsigned char byte) {
  const char escaped[3] = {'%', kUpperHex[byte >> 4], kUpperHex[byte & 0xF]};
  out.append(escaped, 3);
}

// UTF-8 percent-encodes the code point at data[i] (a byte >= 0x80) and returns how many
// bytes it took. An ill-formed sequence is encoded as U+FFFD, as decoding would read it.
template <typename Out>
inline std::size_t append_encoded_non_ascii(Out& out, std::string_view data, std::size_t i) {
  const auto* begin = reinterpret_cast<const unsigned char*>(data.data());
  bool valid = false;
  const std::size_t length = utf8_step(begin + i, begin + data.size(), valid);
  if (!valid) {
    out.append("%EF%BF%BD", 9);
    return length;
  }
  for (std::size_t k = 0; k < length; ++k) append_percent_byte(out, begin[i + k]);
  return length;
}

// UTF-8 percent-encodes every code point of `data` under the set given by `set_mask`.
template <typename Out>
inline void append_encoded(Out& out, std::string_view data, std::uint8_t set_mask) {
  std::size_t i = 0;
  while (i < data.size()) {
    // Copy the run that needs no escaping in one go.
    std::size_t run = i;
    while (run < data.size() && !in_set(static_cast<unsigned char>(data[run]), set_mask)) ++run;
    out.append(data.data() + i, run - i);
    i = run;
    if (i == data.size()) break;
    const auto byte = static_cast<unsigned char>(data[i]);
    if (byte < 0x80) {
      append_percent_byte(out, byte);
      ++i;
    } else {
      i += append_encoded_non_ascii(out, data, i);
    }
  }
}

}  // namespace url::detail
