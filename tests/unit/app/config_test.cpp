#include <gtest/gtest.h>

#include <string_view>

#include "config/identity.hpp"
#include "service/service.hpp"

namespace tavelle {
namespace {

TEST(Configuration, IdentityAsBuiltIn) {
  EXPECT_EQ(config::product_name, "Tavelle AI");
  EXPECT_EQ(config::version, "1.0.1");
  EXPECT_EQ(config::description, "Tavelle for Mac");
  EXPECT_EQ(config::authors, "");
  EXPECT_EQ(config::minimum_macos, "12.0");
  EXPECT_EQ(config::granted_permissions, 0u);
  // The scheme registered with the system is the one sign-in callbacks arrive on, and the
  // user agent names the same version.
  ASSERT_EQ(config::url_schemes.size(), 1u);
  EXPECT_EQ(config::url_schemes[0], custom_scheme);
  EXPECT_TRUE(user_agent.ends_with(" TavelleMac/" + std::string(config::version)));
  EXPECT_EQ(config::default_window_icon, "icons/32x32.png");
}

}  // namespace
}  // namespace tavelle
