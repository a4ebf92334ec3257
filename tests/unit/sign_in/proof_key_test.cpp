#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sign_in/sign_in.hpp"

namespace tavelle {
namespace {

bool is_base64url(std::string_view text) {
  return text.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
         std::string_view::npos;
}

TEST(ProofKey, Rfc7636AppendixB) {
  // The 32 octets of the example, their verifier, and its S256 challenge.
  const std::array<unsigned char, 32> octets = {
      116, 24,  223, 180, 151, 153, 224, 37,  79, 250, 96, 125, 216, 173, 187, 186,
      22,  212, 37,  77,  105, 214, 191, 240, 91, 88,  5,  88,  83,  132, 141, 121};
  const std::string verifier =
      base64url(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  EXPECT_EQ(challenge_for("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(ProofKey, Base64urlRfc4648VectorsUnpadded) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg"},
      {"fo", "Zm8"},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg"},
      {"fooba", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy"},
      // The two characters where base64url differs from base64 ("+/" there).
      {"\xFB\xFF\xBF", "-_-_"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(base64url(bytes), expected) << expected;

  // Longer input is encoded as one text, padding only at its end.
  std::string expected;
  for (int i = 0; i < 2048; ++i) expected += "enp6";
  EXPECT_EQ(base64url(std::string(3 * 2048 + 2, 'z')), expected + "eno");
}

TEST(ProofKey, VerifiersAreFreshAndWellFormed) {
  const std::string first = make_verifier();
  const std::string second = make_verifier();
  for (const std::string& verifier : {first, second}) {
    EXPECT_EQ(verifier.size(), 43U);
    EXPECT_TRUE(is_base64url(verifier)) << verifier;
    const std::string challenge = challenge_for(verifier);
    EXPECT_EQ(challenge.size(), 43U);
    EXPECT_TRUE(is_base64url(challenge)) << challenge;
  }
  EXPECT_NE(first, second);
}

TEST(NextPath, AcceptsOnlyPlainPathsUnderTheApp) {
  const std::string longest = "/" + std::string(199, 'a');
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt, "/app"},
      {"", "/app"},
      {"/forms", "/app/forms"},
      {"/", "/app/"},
      {"/responses/abc-1_2", "/app/responses/abc-1_2"},
      {"/app/forms", "/app/app/forms"},
      {longest, "/app" + longest},  // 200 bytes: the longest accepted
      {longest + "a", "/app"},      // 201 bytes
      {"//evil.com", "/app"},
      {"//a", "/app"},
      {"forms", "/app"},
      {"/forms?x=1", "/app"},
      {"/forms#top", "/app"},
      {"/forms%2F", "/app"},
      {"/../admin", "/app"},
      {"/a=b", "/app"},
      {"/a b", "/app"},
      {"/caf\xC3\xA9", "/app"},
      {"/a\\b", "/app"},
      {"/a\nb", "/app"},
      {std::string("/a\0b", 4), "/app"},
  };
  for (const auto& [next, expected] : cases)
    EXPECT_EQ(next_path_for(next), expected) << (next ? *next : "(none)");
}

}  // namespace
}  // namespace tavelle
