// Accelerators of the menu model in GTK's notation.
#pragma once

#include <optional>
#include <string>

#include "app/menu.hpp"

namespace tavelle::gtk_shell {

// "<Primary><Shift>h" for CmdOrCtrl+Shift+H. Nothing when GTK has no such key; the item is
// then created without one.
std::optional<std::string> gtk_accelerator(const Accelerator& accelerator);

}  // namespace tavelle::gtk_shell
