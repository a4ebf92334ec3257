#include "navigation/navigation.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tavelle {
namespace {

struct Case {
  std::string_view value;
  bool attachment;
};

TEST(ContentDisposition, ReadsTheDispositionTypeOnly) {
  constexpr Case cases[] = {
      {"attachment", true},
      {"attachment; filename=\"report.pdf\"", true},
      {"ATTACHMENT;filename=x", true},
      {"Attachment ; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf", true},
      {" \tattachment", true},
      {"inline", false},
      {"inline; filename=\"attachment\"", false},
      {"form-data; name=\"attachment\"", false},
      {"attachments", false},
      {"attach", false},
      {"\"attachment\"", false},
      {"", false},
      {"   ", false},
      {";attachment", false},
  };
  for (const auto& [value, attachment] : cases) {
    EXPECT_EQ(is_attachment(value), attachment) << value;
  }
}

}  // namespace
}  // namespace tavelle
