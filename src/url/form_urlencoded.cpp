// application/x-www-form-urlencoded, as the URL Standard defines it.
#include "url/form_urlencoded.hpp"

#include "url/encode_sets.hpp"
#include "url/percent_encoding.hpp"
#include "url/unicode.hpp"

namespace url {
namespace {

// "+" is a space, then percent-escapes are decoded and the bytes read as UTF-8.
std::string decode_piece(std::string_view piece) {
  std::string plus_as_space(piece);
  for (char& ch : plus_as_space) {
    if (ch == '+') ch = ' ';
  }
  return utf8_decode_without_bom(percent_decode(plus_as_space));
}

}  // namespace

std::string utf8_decode_without_bom(std::string bytes) {
  if (detail::is_valid_utf8(bytes)) return bytes;
  std::string out;
  out.reserve(bytes.size() + 8);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p != end) {
    if (*p < 0x80) {
      out += static_cast<char>(*p++);
      continue;
    }
    bool valid = false;
    const std::size_t length = detail::utf8_step(p, end, valid);
    if (valid) {
      out.append(reinterpret_cast<const char*>(p), length);
    } else {
      out += "\xEF\xBF\xBD";
    }
    p += length;
  }
  return out;
}

// The URL Standard's application/x-www-form-urlencoded parser.
NameValueList form_urlencoded_parse(std::string_view input) {
  NameValueList output;
  // 1. Split on "&".
  std::size_t start = 0;
  while (start <= input.size()) {
    auto amp = input.find('&', start);
    if (amp == std::string_view::npos) amp = input.size();
    const std::string_view bytes = input.substr(start, amp - start);
    start = amp + 1;
    // 3.1 Empty sequences give nothing.
    if (bytes.empty()) continue;
    // 3.2-3.3 The name runs to the first "=", the value is the rest.
    const auto equals = bytes.find('=');
    const std::string_view name = bytes.substr(0, equals);
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : bytes.substr(equals + 1);
    // 3.4-3.6
    output.emplace_back(decode_piece(name), decode_piece(value));
  }
  return output;
}

// The URL Standard's application/x-www-form-urlencoded serializer, with UTF-8.
std::string form_urlencoded_serialize(const NameValueList& pairs) {
  std::string output;
  for (const auto& [name, value] : pairs) {
    // 3.3 Pairs are joined by "&".
    if (!output.empty()) output += '&';
    percent_encode_append(output, name, EncodeSet::form_urlencoded, true);
    output += '=';
    percent_encode_append(output, value, EncodeSet::form_urlencoded, true);
  }
  return output;
}

}  // namespace url
