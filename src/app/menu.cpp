#include "app/menu.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "config/identity.hpp"
#include "service/service.hpp"

namespace tavelle {

namespace {

MenuItem go_item(std::string_view id, std::string_view text, std::string_view accelerator) {
  return MenuItem{std::string(id), std::string(text), std::string(accelerator), true};
}

struct Script {
  std::string_view id;
  std::string_view script;
};
inline constexpr std::array<Script, 3> go_scripts{{
    {"back", "history.back()"},
    {"forward", "history.forward()"},
    {"reload", "location.reload()"},
}};

struct Route {
  std::string_view id;
  std::string_view route;
};
inline constexpr std::array<Route, 3> go_routes{{
    {"home", route::app},
    {"forms", route::forms},
    {"responses", route::responses},
}};

char lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

// Keys with a name, by every spelling accepted, and the name they are kept under.
struct NamedKey {
  std::string_view spelling;
  std::string_view key;
};
inline constexpr std::array<NamedKey, 26> named_keys{{
    {"enter", "enter"},
    {"return", "enter"},
    {"tab", "tab"},
    {"space", "space"},
    {"backspace", "backspace"},
    {"delete", "delete"},
    {"del", "delete"},
    {"escape", "escape"},
    {"esc", "escape"},
    {"insert", "insert"},
    {"home", "home"},
    {"end", "end"},
    {"pageup", "pageup"},
    {"pagedown", "pagedown"},
    {"up", "up"},
    {"down", "down"},
    {"left", "left"},
    {"right", "right"},
    {"arrowup", "up"},
    {"arrowdown", "down"},
    {"arrowleft", "left"},
    {"arrowright", "right"},
    {"plus", "plus"},
    {"minus", "-"},
    {"comma", ","},
    {"period", "."},
}};

inline constexpr std::string_view punctuation = "[]-=;',./\\`";

std::optional<std::string> parse_key(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.size() == 1) {
    const char c = lower(text.front());
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        punctuation.find(c) != std::string_view::npos)
      return std::string(1, c);
    return std::nullopt;
  }
  const std::string name = lowered(text);
  // Function keys F1 to F24.
  if (name.size() <= 3 && name.front() == 'f' && name[1] >= '1' && name[1] <= '9') {
    int number = name[1] - '0';
    if (name.size() == 3) {
      if (name[2] < '0' || name[2] > '9') return std::nullopt;
      number = number * 10 + (name[2] - '0');
    }
    if (number <= 24) return name;
    return std::nullopt;
  }
  for (const auto& named : named_keys)
    if (named.spelling == name) return std::string(named.key);
  return std::nullopt;
}

// Sets the modifier a part names; false when the part names none.
bool apply_modifier(std::string_view part, Accelerator& accelerator) {
  const std::string name = lowered(part);
  if (name == "cmdorctrl" || name == "commandorcontrol")
    accelerator.primary = true;
  else if (name == "cmd" || name == "command" || name == "super" || name == "meta")
    accelerator.super = true;
  else if (name == "ctrl" || name == "control")
    accelerator.control = true;
  else if (name == "shift")
    accelerator.shift = true;
  else if (name == "alt" || name == "option")
    accelerator.alt = true;
  else
    return false;
  return true;
}

}  // namespace

MenuBar build_menu(const App& /*app*/) {
  using enum StandardItem;
  const Separator separator;
  MenuBar bar;
  bar.submenus.push_back(
      {MenuRole::app,
       std::string(config::product_name),
       true,
       {about, separator, services, separator, hide, hide_others, separator, quit}});
  bar.submenus.push_back({MenuRole::file, "File", true, {close_window}});
  bar.submenus.push_back(
      {MenuRole::edit, "Edit", true, {undo, redo, separator, cut, copy, paste, select_all}});
  bar.submenus.push_back({MenuRole::view, "View", true, {toggle_full_screen}});
  bar.submenus.push_back(
      {MenuRole::window, "Window", true, {minimize, zoom, separator, close_window}});
  bar.submenus.push_back({MenuRole::help, "Help", true, {}});

  Submenu go{MenuRole::go, "Go", true, {}};
  go.entries = {
      go_item("back", "Back", "CmdOrCtrl+["),
      go_item("forward", "Forward", "CmdOrCtrl+]"),
      separator,
      go_item("home", "Home", "CmdOrCtrl+Shift+H"),
      go_item("forms", "Forms", "CmdOrCtrl+Shift+F"),
      go_item("responses", "Responses", "CmdOrCtrl+Shift+R"),
      separator,
      go_item("reload", "Reload Page", "CmdOrCtrl+R"),
  };
  // Between View and Window, where the standard bar has no submenu of its own.
  bar.submenus.insert(bar.submenus.begin() + 4, std::move(go));
  return bar;
}

void handle_menu_event(App& app, std::string_view id) {
  WebWindow* window = app.platform.window(main_window_label);
  if (window == nullptr) return;
  for (const auto& command : go_scripts) {
    if (command.id == id) {
      window->evaluate_script(std::string(command.script));
      return;
    }
  }
  for (const auto& command : go_routes) {
    if (command.id == id) {
      navigate_main_window(app, command.route);
      return;
    }
  }
}

std::optional<Accelerator> parse_accelerator(std::string_view text) {
  Accelerator accelerator;
  for (;;) {
    const auto plus = text.find('+');
    if (plus == std::string_view::npos) break;
    if (!apply_modifier(text.substr(0, plus), accelerator)) return std::nullopt;
    text.remove_prefix(plus + 1);
  }
  auto key = parse_key(text);
  if (!key) return std::nullopt;
  accelerator.key = std::move(*key);
  return accelerator;
}

}  // namespace tavelle
