// application/x-www-form-urlencoded, as the URL Standard defines it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace url {

using NameValueList = std::vector<std::pair<std::string, std::string>>;

// The application/x-www-form-urlencoded parser: pairs in input order; "+" is a space,
// percent-escapes are decoded and invalid UTF-8 becomes U+FFFD.
NameValueList form_urlencoded_parse(std::string_view input);

// The URL Standard's "UTF-8 decode without BOM": bytes as UTF-8, each ill-formed sequence
// replaced by U+FFFD.
std::string utf8_decode_without_bom(std::string bytes);

// The application/x-www-form-urlencoded serializer (UTF-8).
std::string form_urlencoded_serialize(const NameValueList& pairs);

}  // namespace url
