// application/x-www-form-urlencoded: parsing queries into pairs and serialising pairs.
#include "url/form_urlencoded.hpp"

#include <gtest/gtest.h>

namespace {

using url::form_urlencoded_parse;
using url::form_urlencoded_serialize;
using url::NameValueList;

TEST(FormUrlencodedParse, DecodesEachPiece) {
  const struct {
    const char* input;
    NameValueList expected;
  } cases[] = {
      {"", {}},
      {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      // "+" is a space, but an escaped "+" is a plus.
      {"a+b=c+d&e=%2B", {{"a b", "c d"}, {"e", "+"}}},
      // Escapes that are not two hex digits stay as they are.
      {"k=%41%zz%4%", {{"k", "A%zz%4%"}}},
      {"k=%c3%A9", {{"k", "\xC3\xA9"}}},
      // Empty sequences give nothing; a missing "=" gives an empty value; only the first "="
      // splits.
      {"&&a&&=b&=&", {{"a", ""}, {"", "b"}, {"", ""}}},
      {"a=b=c", {{"a", "b=c"}}},
      // Repeated names are all kept, in order.
      {"next=%2Fforms&next=%2Fresponses", {{"next", "/forms"}, {"next", "/responses"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(form_urlencoded_parse(c.input), c.expected) << c.input;
  }
}

TEST(FormUrlencodedParse, ReadsInvalidUtf8AsReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    const char* input;
    std::string expected_value;
  } cases[] = {
      {"v=%FF", fffd},
      {"v=a%C3", "a" + fffd},                  // truncated at the end
      {"v=%E2%82x", fffd + "x"},               // truncated, then ASCII
      {"v=%F0%80%80", fffd + fffd + fffd},     // overlong: each byte on its own
      {"v=%ED%A0%80", fffd + fffd + fffd},     // a surrogate
      {"v=\xFF", fffd},                        // raw, not escaped
      {"v=%F0%9F%92%A9", "\xF0\x9F\x92\xA9"},  // well-formed four bytes stay
  };
  for (const auto& c : cases) {
    const auto pairs = form_urlencoded_parse(c.input);
    ASSERT_EQ(pairs.size(), 1u) << c.input;
    EXPECT_EQ(pairs[0].second, c.expected_value) << c.input;
  }
}

TEST(FormUrlencodedSerialize, EscapesAllButTheUnreservedFew) {
  EXPECT_EQ(form_urlencoded_serialize({}), "");
  EXPECT_EQ(form_urlencoded_serialize({{"", ""}}), "=");
  EXPECT_EQ(form_urlencoded_serialize({{"a b", "c+d"}, {"e", "f&g=h"}}), "a+b=c%2Bd&e=f%26g%3Dh");
  // Only ASCII alphanumerics and *-._ stay; "~", "!", "'", "(", ")" are escaped here, unlike in
  // other parts of a URL.
  EXPECT_EQ(form_urlencoded_serialize({{"k", "*-._~!'()/?#"}}), "k=*-._%7E%21%27%28%29%2F%3F%23");
  EXPECT_EQ(form_urlencoded_serialize({{"\xC3\xA9", "\xF0\x9F\x92\xA9"}}), "%C3%A9=%F0%9F%92%A9");
  // Ill-formed UTF-8 is serialised as U+FFFD.
  EXPECT_EQ(form_urlencoded_serialize({{"k", "\xFF"}}), "k=%EF%BF%BD");
}

TEST(FormUrlencoded, SerialisedPairsParseBackUnchanged) {
  const NameValueList pairs = {
      {"next", "/app/forms?x=1&y=2#z"},        {"a b+c", "100% sure"}, {"", "="},
      {"\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC 5"}, {"client", "desktop"},
  };
  EXPECT_EQ(form_urlencoded_parse(form_urlencoded_serialize(pairs)), pairs);
}

}  // namespace
