#include "shells/gtk/launch_arguments.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace tavelle::gtk_shell {
namespace {

std::optional<std::string> payload_of(std::vector<std::string_view> arguments) {
  return deep_link_payload(arguments);
}

TEST(LaunchArguments, NoUrlsMeansNoNotification) {
  EXPECT_FALSE(payload_of({}));
  EXPECT_FALSE(payload_of({"--new-window", "report.pdf", "/home/user/file", ""}));
}

TEST(LaunchArguments, EveryUrlInOrderWhateverItsScheme) {
  const auto payload = payload_of({"tavelle-mac://auth?code=a+b", "--flag", "https://example.com/x",
                                   "mailto:someone@example.com"});
  ASSERT_TRUE(payload);
  EXPECT_EQ(nlohmann::json::parse(*payload),
            nlohmann::json({"tavelle-mac://auth?code=a+b", "https://example.com/x",
                            "mailto:someone@example.com"}));
}

TEST(LaunchArguments, UrlsAreCarriedAsWrittenAndEscapedForJson) {
  const auto payload = payload_of({"TAVELLE-MAC://auth?code=\"q\"\\"});
  ASSERT_TRUE(payload);
  EXPECT_EQ(nlohmann::json::parse(*payload), nlohmann::json({"TAVELLE-MAC://auth?code=\"q\"\\"}));
}

TEST(LaunchArguments, BytesThatAreNotUtf8StillGiveValidJson) {
  const auto payload = payload_of({"tavelle-mac://auth?code=\xff\xfe"});
  ASSERT_TRUE(payload);
  const auto parsed = nlohmann::json::parse(*payload);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0], "tavelle-mac://auth?code=\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tavelle::gtk_shell
