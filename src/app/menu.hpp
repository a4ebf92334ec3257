// The menu bar as data. Each shell renders it with native items; a command of the Go menu
// comes back to the application as its id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/app.hpp"

namespace tavelle {

// Submenus and items that the system provides; the shell renders them natively.
enum class MenuRole : std::uint8_t { app, file, edit, view, go, window, help };
enum class StandardItem : std::uint8_t {
  about, services, hide, hide_others, quit,  // application menu
  close_window,                              // file and window menus
  undo, redo, cut, copy, paste, select_all,  // edit menu
  toggle_full_screen,                        // view menu
  minimize, zoom,                            // window menu
};

struct MenuItem {
  std::string id;
  std::string text;
  std::string accelerator;  // "CmdOrCtrl+Shift+H"
  bool enabled = true;
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};
struct Separator {
  friend bool operator==(const Separator&, const Separator&) = default;
};
using MenuEntry = std::variant<MenuItem, StandardItem, Separator>;

struct Submenu {
  MenuRole role;
  std::string title;
  bool enabled = true;
  std::vector<MenuEntry> entries;
};

struct MenuBar {
  std::vector<Submenu> submenus;
};

// The whole menu bar: the standard submenus with Go at index 4.
MenuBar build_menu(const App& app);

// A Go menu command, by id; any other id does nothing.
void handle_menu_event(App& app, std::string_view id);

// An accelerator in the shell's syntax, split into modifiers and key.
struct Accelerator {
  bool primary = false;  // CmdOrCtrl: Command on macOS, Control elsewhere
  bool shift = false;
  bool alt = false;
  bool control = false;  // Ctrl / Control as written, also on macOS
  bool super = false;    // Cmd / Command / Super / Meta as written
  // Letters in lower case; digits and punctuation ("[", "]", "-", ...) as they are; other
  // keys by a lower-case name: "f1" to "f24", "enter", "escape", "up", "plus", ...
  std::string key;
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};
// Nothing when the text does not parse; such an item is created without a key.
std::optional<Accelerator> parse_accelerator(std::string_view text);

}  // namespace tavelle
