#include "shells/gtk/accelerator.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tavelle::gtk_shell {
namespace {

std::optional<std::string> keys_for(std::string_view text) {
  const auto parsed = parse_accelerator(text);
  if (!parsed) return std::nullopt;
  return gtk_accelerator(*parsed);
}

TEST(Accelerator, TheGoMenuKeysInGtkNotation) {
  EXPECT_EQ(keys_for("CmdOrCtrl+["), "<Primary>bracketleft");
  EXPECT_EQ(keys_for("CmdOrCtrl+]"), "<Primary>bracketright");
  EXPECT_EQ(keys_for("CmdOrCtrl+Shift+H"), "<Primary><Shift>h");
  EXPECT_EQ(keys_for("CmdOrCtrl+Shift+F"), "<Primary><Shift>f");
  EXPECT_EQ(keys_for("CmdOrCtrl+Shift+R"), "<Primary><Shift>r");
  EXPECT_EQ(keys_for("CmdOrCtrl+R"), "<Primary>r");
}

TEST(Accelerator, ModifiersAndNamedKeys) {
  EXPECT_EQ(keys_for("Ctrl+Alt+Delete"), "<Control><Alt>Delete");
  EXPECT_EQ(keys_for("Super+Enter"), "<Super>Return");
  EXPECT_EQ(keys_for("Shift+F11"), "<Shift>F11");
  EXPECT_EQ(keys_for("CmdOrCtrl+Plus"), "<Primary>plus");
  EXPECT_EQ(keys_for("CmdOrCtrl+PageDown"), "<Primary>Page_Down");
  EXPECT_EQ(keys_for("CmdOrCtrl+1"), "<Primary>1");
}

TEST(Accelerator, KeysGtkDoesNotKnowGiveNone) {
  Accelerator accelerator;
  accelerator.primary = true;
  for (const char* key : {"", "f99", "nosuchkey", "ab"}) {
    accelerator.key = key;
    EXPECT_EQ(gtk_accelerator(accelerator), std::nullopt) << key;
  }
}

}  // namespace
}  // namespace tavelle::gtk_shell
