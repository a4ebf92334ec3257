// Hosts, as the URL Standard defines them: domains (through UTS #46), IPv4 and IPv6 addresses
// and opaque hosts, with their parsers and serializers.
#include "url/host.hpp"

#include "url/icu_uts46.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "url/encode_sets.hpp"
#include "url/percent_encoding.hpp"
#include "url/unicode.hpp"

namespace url::detail {
namespace {

constexpr int kEof = -1;

// A forbidden host code point of the URL Standard (all ASCII).
constexpr bool is_forbidden_host_byte(unsigned char b) noexcept {
  switch (b) {
    case 0x00:
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// A forbidden domain code point: a forbidden host code point, a C0 control, "%" or DELETE.
constexpr bool is_forbidden_domain_byte(unsigned char b) noexcept {
  return is_forbidden_host_byte(b) || b <= 0x1F || b == '%' || b == 0x7F;
}

constexpr std::array<bool, 256> make_forbidden_domain_table() noexcept {
  std::array<bool, 256> table{};
  for (unsigned b = 0; b < 256; ++b)
    table[b] = is_forbidden_domain_byte(static_cast<unsigned char>(b));
  return table;
}
constexpr auto kForbiddenDomain = make_forbidden_domain_table();

// ---------------------------------------------------------------------------------------------
// IPv4

// The URL Standard's IPv4 number parser. Values beyond 32 bits are clamped: the IPv4 parser
// only needs to know that they are too large.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) noexcept {
  // 1. The empty string is not a number.
  if (input.empty()) return std::nullopt;
  // 3. Decimal unless a prefix says otherwise.
  unsigned radix = 10;
  // 4. "0x" or "0X": hexadecimal.
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    // 5. A leading zero: octal.
    input.remove_prefix(1);
    radix = 8;
  }
  // 6. A bare prefix is zero.
  if (input.empty()) return 0;
  // 7-8. Every code point must be a digit of the radix.
  constexpr std::uint64_t kClamp = std::uint64_t{1} << 40;
  std::uint64_t value = 0;
  for (const char ch : input) {
    const auto b = static_cast<unsigned char>(ch);
    unsigned digit = 0;
    if (radix == 16) {
      if (!is_ascii_hex_digit(b)) return std::nullopt;
      digit = hex_value(b);
    } else {
      if (!is_ascii_digit(b) || static_cast<unsigned>(b - '0') >= radix) return std::nullopt;
      digit = b - '0';
    }
    value = value * radix + digit;
    if (value > kClamp) value = kClamp;
  }
  // 9.
  return value;
}

// The URL Standard's "ends in a number checker".
bool ends_in_a_number(std::string_view input) noexcept {
  // 1-2. Split on "."; a single trailing empty part is dropped.
  if (!input.empty() && input.back() == '.') {
    input.remove_suffix(1);
    if (input.empty()) return false;
  }
  // Most domains end in a letter that no number can end in (a bare "0x" ends in "x").
  const auto last_byte = static_cast<unsigned char>(input.empty() ? 0 : input.back());
  if (!is_ascii_hex_digit(last_byte) && (last_byte | 0x20) != 'x') return false;
  // 3. The last part.
  const auto dot = input.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? input : input.substr(dot + 1);
  // 4. All ASCII digits.
  if (!last.empty()) {
    bool digits = true;
    for (const char ch : last) digits = digits && is_ascii_digit(static_cast<unsigned char>(ch));
    if (digits) return true;
  }
  // 5. Any other form the IPv4 number parser takes (only "0x" hex remains).
  return parse_ipv4_number(last).has_value();
}

// The URL Standard's IPv4 parser.
std::optional<std::uint32_t> parse_ipv4(std::string_view input) noexcept {
  // 1-2. Split on "."; a trailing empty part is dropped when there are others.
  std::array<std::string_view, 5> parts{};
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const auto dot = input.find('.', start);
    const std::string_view part =
        input.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // 3. More than four parts.
    if (count == parts.size()) return std::nullopt;
    parts[count++] = part;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts[count - 1].empty() && count > 1) --count;
  if (count > 4) return std::nullopt;
  // 4-5. Every part a number.
  std::array<std::uint64_t, 4> numbers{};
  for (std::size_t i = 0; i < count; ++i) {
    const auto number = parse_ipv4_number(parts[i]);
    if (!number) return std::nullopt;
    numbers[i] = *number;
  }
  // 7. Only the last number may exceed 255.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  // 8. The last number fills the remaining bytes.
  if (numbers[count - 1] >= (std::uint64_t{1} << (8 * (5 - count)))) return std::nullopt;
  // 9-12.
  std::uint64_t ipv4 = numbers[count - 1];
  for (std::size_t i = 0; i + 1 < count; ++i) ipv4 += numbers[i] << (8 * (3 - i));
  // 13.
  return static_cast<std::uint32_t>(ipv4);
}

// The URL Standard's IPv4 serializer.
void serialize_ipv4(std::uint32_t address, Buffer& out) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned byte = (address >> shift) & 0xFF;
    if (byte >= 100) out += static_cast<char>('0' + byte / 100);
    if (byte >= 10) out += static_cast<char>('0' + byte / 10 % 10);
    out += static_cast<char>('0' + byte % 10);
    if (shift != 0) out += '.';
  }
}

// ---------------------------------------------------------------------------------------------
// IPv6

using Ipv6 = std::array<std::uint16_t, 8>;

// The URL Standard's IPv6 parser, over the text between the brackets.
std::optional<Ipv6> parse_ipv6(std::string_view input) noexcept {
  const std::size_t n = input.size();
  auto at = [&](std::size_t i) -> int {
    return i < n ? static_cast<unsigned char>(input[i]) : kEof;
  };
  // 1-4.
  Ipv6 address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  // 5. A leading "::".
  if (at(pointer) == ':') {
    if (at(pointer + 1) != ':') return std::nullopt;
    pointer += 2;
    ++piece_index;
    compress = piece_index;
  }
  // 6.
  while (at(pointer) != kEof) {
    // 6.1
    if (piece_index == 8) return std::nullopt;
    // 6.2 A "::".
    if (at(pointer) == ':') {
      if (compress) return std::nullopt;
      ++pointer;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    // 6.3-6.4 Up to four hex digits.
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && at(pointer) != kEof &&
           is_ascii_hex_digit(static_cast<unsigned char>(at(pointer)))) {
      value = value * 0x10 + hex_value(static_cast<unsigned char>(at(pointer)));
      ++pointer;
      ++length;
    }
    // 6.5 An embedded IPv4 address.
    if (at(pointer) == '.') {
      if (length == 0) return std::nullopt;
      pointer -= length;
      if (piece_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(pointer) != kEof) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(pointer) == '.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return std::nullopt;
          }
        }
        if (at(pointer) == kEof || !is_ascii_digit(static_cast<unsigned char>(at(pointer)))) {
          return std::nullopt;
        }
        while (at(pointer) != kEof && is_ascii_digit(static_cast<unsigned char>(at(pointer)))) {
          const int number = at(pointer) - '0';
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            return std::nullopt;  // no leading zeros
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) return std::nullopt;
          ++pointer;
        }
        address[piece_index] =
            static_cast<std::uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    // 6.6 A ":" must be followed by more.
    if (at(pointer) == ':') {
      ++pointer;
      if (at(pointer) == kEof) return std::nullopt;
    } else if (at(pointer) != kEof) {
      // 6.7
      return std::nullopt;
    }
    // 6.8-6.9
    address[piece_index] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }
  // 7. Move the pieces after "::" to the end.
  if (compress) {
    std::size_t swaps = piece_index - *compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[*compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    // 8.
    return std::nullopt;
  }
  // 9.
  return address;
}

// The URL Standard's IPv6 serializer, with the brackets the host serializer adds.
void serialize_ipv6(const Ipv6& address, Buffer& out) {
  // 2. The first longest run of two or more zero pieces is compressed.
  int compress = -1;
  int best = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int end = i;
    while (end < 8 && address[end] == 0) ++end;
    if (end - i > best) {
      best = end - i;
      compress = i;
    }
    i = end;
  }
  out += '[';
  // 3-4.
  bool ignore0 = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress == i) {
      out += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    const unsigned piece = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned digit = (piece >> shift) & 0xF;
      if (digit == 0 && !started && shift != 0) continue;
      started = true;
      out += "0123456789abcdef"[digit];
    }
    if (i != 7) out += ':';
  }
  out += ']';
}

// ---------------------------------------------------------------------------------------------
// Domains

const UIDNA* uts46() noexcept {
  // The options of the URL Standard's domain to ASCII with beStrict false: CheckBidi,
  // CheckJoiners, nontransitional processing; no STD3 rules, no hyphen or DNS length checks.
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* opened =
        uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                            UIDNA_NONTRANSITIONAL_TO_UNICODE,
                        &status);
    return U_SUCCESS(status) ? opened : nullptr;
  }();
  return idna;
}

// ICU reports these whatever the options; the URL Standard's options turn them off.
constexpr std::uint32_t kIgnoredIdnaErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// UTS #46 ToASCII through ICU, appended to `out`.
bool icu_to_ascii(std::string_view domain, Buffer& out) {
  const UIDNA* idna = uts46();
  if (idna == nullptr || domain.size() > INT32_MAX / 4) return false;
  const std::size_t at = out.size();
  std::int32_t capacity = static_cast<std::int32_t>(domain.size()) * 4 + 16;
  for (int attempt = 0; attempt < 2; ++attempt) {
    out.resize(at + static_cast<std::size_t>(capacity));
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<std::int32_t>(domain.size()),
                               out.data() + at, capacity, &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      capacity = length;
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnoredIdnaErrors) != 0) break;
    out.resize(at + static_cast<std::size_t>(length));
    return true;
  }
  out.resize(at);
  return false;
}

// The URL Standard's domain to ASCII with beStrict false, appended to `out`.
bool domain_to_ascii(std::string_view domain, Buffer& out) {
  const std::size_t at = out.size();
  bool ascii = true;
  for (const char ch : domain) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
  // 1. An ASCII domain is only lower-cased. "xn--" labels stay as written even when they are no
  // valid Punycode, as browsers keep them and the conformance data expects.
  if (ascii) {
    out.resize(at + domain.size());
    for (std::size_t i = 0; i < domain.size(); ++i) {
      out[at + i] = static_cast<char>(to_ascii_lower(static_cast<unsigned char>(domain[i])));
    }
  } else if (!icu_to_ascii(domain, out)) {
    // 2.
    return false;
  }
  // 3. Empty after mapping (e.g. only ignored code points).
  // 4. A forbidden domain code point.
  bool valid = out.size() > at;
  for (std::size_t i = at; valid && i < out.size(); ++i) {
    valid = !kForbiddenDomain[static_cast<unsigned char>(out[i])];
  }
  if (!valid) out.resize(at);
  return valid;
}

}  // namespace

// The URL Standard's host parser.
std::optional<HostKind> parse_host(std::string_view input, bool is_opaque, Buffer& out) {
  // 1. An IPv6 address in brackets.
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) return std::nullopt;
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::nullopt;
    serialize_ipv6(*address, out);
    return HostKind::ipv6;
  }
  // 2. The opaque-host parser.
  if (is_opaque) {
    for (const char ch : input) {
      if (is_forbidden_host_byte(static_cast<unsigned char>(ch))) return std::nullopt;
    }
    append_encoded(out, input, set_bit(EncodeSet::c0_control));
    return input.empty() ? HostKind::empty : HostKind::opaque;
  }
  // The common case in one pass: ASCII without percent-escapes, lower-cased as it is copied.
  const std::size_t at = out.size();
  out.resize(at + input.size());
  char* ascii_out = out.data() + at;
  bool simple = !input.empty();
  for (std::size_t i = 0; simple && i < input.size(); ++i) {
    const auto b = static_cast<unsigned char>(input[i]);
    if (b >= 0x80 || b == '%') {
      simple = false;
    } else if (kForbiddenDomain[b]) {
      out.resize(at);
      return std::nullopt;
    }
    ascii_out[i] = static_cast<char>(to_ascii_lower(b));
  }
  if (!simple) {
    out.resize(at);
    // 4. Percent-decode, then read as UTF-8; U+FFFD from ill-formed bytes is no valid domain
    // code point, so such input fails here instead of in UTS #46.
    std::string decoded;
    std::string_view domain = input;
    if (input.find('%') != std::string_view::npos) {
      decoded = percent_decode(input);
      domain = decoded;
    }
    if (!is_valid_utf8(domain)) return std::nullopt;
    // 5-6.
    if (!domain_to_ascii(domain, out)) return std::nullopt;
  }
  // 7. A domain ending in a number is an IPv4 address.
  const std::string_view ascii(out.data() + at, out.size() - at);
  if (ends_in_a_number(ascii)) {
    const auto address = parse_ipv4(ascii);
    out.resize(at);
    if (!address) return std::nullopt;
    serialize_ipv4(*address, out);
    return HostKind::ipv4;
  }
  // 8.
  return HostKind::domain;
}

}  // namespace url::detail
