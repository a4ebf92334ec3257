// Parse a query, serialise the pairs, parse again: the pairs must come back unchanged, and the
// serialisation must be stable.
#include "url/form_urlencoded.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "url/percent_encoding.hpp"
#include "url/unicode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto pairs = url::form_urlencoded_parse(input);
  const auto serialized = url::form_urlencoded_serialize(pairs);
  const auto again = url::form_urlencoded_parse(serialized);
  if (again != pairs) std::abort();
  if (url::form_urlencoded_serialize(again) != serialized) std::abort();
  // Decoding what the component set encoded gives well-formed UTF-8 back as it was.
  if (url::detail::is_valid_utf8(input) &&
      url::percent_decode(url::percent_encode(input, url::EncodeSet::component)) != input) {
    std::abort();
  }
  return 0;
}
