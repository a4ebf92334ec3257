// The percent-encode sets and percent-encoding and -decoding.
#include "url/percent_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using url::EncodeSet;

// The printable ASCII bytes of `set`.
std::string printable_members(EncodeSet set) {
  std::string members;
  for (int b = 0x20; b < 0x7F; ++b) {
    if (url::in_encode_set(static_cast<unsigned char>(b), set)) members += static_cast<char>(b);
  }
  return members;
}

TEST(EncodeSets, HoldExactlyThePrintableBytesTheUrlStandardLists) {
  const struct {
    EncodeSet set;
    const char* printable;
  } cases[] = {
      {EncodeSet::c0_control, ""},
      {EncodeSet::fragment, " \"<>`"},
      {EncodeSet::query, " \"#<>"},
      {EncodeSet::special_query, " \"#'<>"},
      {EncodeSet::path, " \"#<>?^`{}"},
      {EncodeSet::userinfo, " \"#/:;<=>?@[\\]^`{|}"},
      {EncodeSet::component, " \"#$%&+,/:;<=>?@[\\]^`{|}"},
      {EncodeSet::form_urlencoded, " !\"#$%&'()+,/:;<=>?@[\\]^`{|}~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printable_members(c.set), c.printable) << static_cast<int>(c.set);
    // Every set holds the C0 controls, DELETE and every non-ASCII byte.
    for (const int b : {0x00, 0x1F, 0x7F, 0x80, 0xFF}) {
      EXPECT_TRUE(url::in_encode_set(static_cast<unsigned char>(b), c.set)) << b;
    }
  }
}

TEST(PercentEncode, EncodesUtf8BytesAndReplacesIllFormedSequences) {
  EXPECT_EQ(url::percent_encode("a b\xC3\xA9", EncodeSet::path), "a%20b%C3%A9");
  EXPECT_EQ(url::percent_encode("a\xFF"
                                "b",
                                EncodeSet::path),
            "a%EF%BF%BDb");
  EXPECT_EQ(url::percent_encode("\xE2\x82", EncodeSet::c0_control), "%EF%BF%BD");
  // A space is "+" only where the set would escape it.
  EXPECT_EQ(url::percent_encode("a b", EncodeSet::form_urlencoded, true), "a+b");
  EXPECT_EQ(url::percent_encode("a b", EncodeSet::c0_control, true), "a b");
  std::string out = "x=";
  url::percent_encode_append(out, "1&2", EncodeSet::component);
  EXPECT_EQ(out, "x=1%262");
}

TEST(PercentDecode, DecodesOnlyCompleteEscapes) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"%41%62c", "Abc"},   {"%c3%A9", "\xC3\xA9"}, {"%", "%"}, {"%4", "%4"},
      {"%zz%4g", "%zz%4g"}, {"%%41", "%A"},         {"+", "+"},
  };
  for (const auto& c : cases) EXPECT_EQ(url::percent_decode(c.input), c.expected) << c.input;
  EXPECT_EQ(url::percent_decode("%00"), std::string(1, '\0'));
}

}  // namespace
