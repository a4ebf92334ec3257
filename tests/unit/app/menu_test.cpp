/*
 * Tests the menu bar build_menu produces, the handler for menu ids, and the accelerator parser.
 * The bar is compared submenu by submenu with the standard entries and the custom Go items.
 * menu_cases then feeds each id to handle_menu_event, once with a hidden main window and once with
 * none, and compares the recorded window calls and scripts. The accelerator cases pin down how
 * modifier names, key names and letter case are normalised and which texts are rejected.
 */
#include "app/menu.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "fake_platform.hpp"
#include "service/service.hpp"

namespace tavelle {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;

TEST(Menu, StandardSubmenusWithGoBetweenViewAndWindow) {
  FakePlatform platform;
  const App app(platform);
  const MenuBar bar = build_menu(app);
  using enum StandardItem;
  // One Separator value is compared against every separator position; MenuEntry holds standard
  // items, separators and custom MenuItem values as alternatives.
  const Separator sep;
  struct Expected {
    MenuRole role;
    std::string title;
    std::vector<MenuEntry> entries;
  };
  // Submenus are compared by index, so order matters: Go sits fifth, between View and Window, and
  // Help has no entries.
  const Expected expected[] = {
      {MenuRole::app, "Tavelle AI", {about, sep, services, sep, hide, hide_others, sep, quit}},
      {MenuRole::file, "File", {close_window}},
      {MenuRole::edit, "Edit", {undo, redo, sep, cut, copy, paste, select_all}},
      {MenuRole::view, "View", {toggle_full_screen}},
      {MenuRole::go,
       "Go",
       {MenuItem{"back", "Back", "CmdOrCtrl+["}, MenuItem{"forward", "Forward", "CmdOrCtrl+]"}, sep,
        MenuItem{"home", "Home", "CmdOrCtrl+Shift+H"},
        MenuItem{"forms", "Forms", "CmdOrCtrl+Shift+F"},
        MenuItem{"responses", "Responses", "CmdOrCtrl+Shift+R"}, sep,
        MenuItem{"reload", "Reload Page", "CmdOrCtrl+R"}}},
      {MenuRole::window, "Window", {minimize, zoom, sep, close_window}},
      {MenuRole::help, "Help", {}},
  };
  ASSERT_EQ(bar.submenus.size(), std::size(expected));
  for (std::size_t i = 0; i < bar.submenus.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(bar.submenus[i].role, expected[i].role);
    EXPECT_EQ(bar.submenus[i].title, expected[i].title);
    // Every submenu is expected to be enabled.
    EXPECT_TRUE(bar.submenus[i].enabled);
    EXPECT_EQ(bar.submenus[i].entries, expected[i].entries);
  }
  EXPECT_EQ(bar.submenus[4].title, "Go") << "the Go menu is the fifth entry";
}

TEST(Menu, EveryGoItemIsEnabledAndItsAcceleratorParses) {
  FakePlatform platform;
  const App app(platform);
  const MenuBar bar = build_menu(app);
  // Index 4 is Go, as the first test pins down; separators fail get_if and are skipped, and each
  // custom item must be enabled with an accelerator that parses and sets primary.
  for (const auto& entry : bar.submenus[4].entries) {
    const auto* item = std::get_if<MenuItem>(&entry);
    if (item == nullptr) continue;
    SCOPED_TRACE(item->id);
    EXPECT_TRUE(item->enabled);
    auto accelerator = parse_accelerator(item->accelerator);
    ASSERT_TRUE(accelerator);
    EXPECT_TRUE(accelerator->primary);
  }
}

// The expected effect of one menu id: calls recorded on the main window, and scripts it evaluated.
struct MenuCase {
  std::string id;
  std::vector<std::string> calls;  // asked of the main window
  std::vector<std::string> scripts;
};

// The call text FakeWindow records for navigating to a service route, in its "navigate <url>"
// form.
std::string go_to(std::string_view route) {
  return "navigate " + std::string(service_url(route)->href());
}

// back, forward and reload run a script in the page, while home, forms and responses navigate to
// service routes. Any other id does nothing, including case or spacing variants, the empty id and
// standard item names.
std::vector<MenuCase> menu_cases() {
  return {
      {"back", {"evaluate"}, {"history.back()"}},
      {"forward", {"evaluate"}, {"history.forward()"}},
      {"reload", {"evaluate"}, {"location.reload()"}},
      {"home", {go_to("/app")}, {}},
      {"forms", {go_to("/app/forms")}, {}},
      {"responses", {go_to("/app/responses")}, {}},
      // Ids are whole, case-sensitive texts; standard items never reach the Go commands.
      {"Back", {}, {}},
      {"back ", {}, {}},
      {"", {}, {}},
      {"quit", {}, {}},
      {"about", {}, {}},
      {"separator", {}, {}},
  };
}

// The window is hidden and already on a service page; each command must act on it without showing
// it and without opening anything outside.
TEST(Menu, CommandsActOnTheHiddenMainWindowWithoutShowingIt) {
  for (const auto& c : menu_cases()) {
    SCOPED_TRACE(c.id);
    FakePlatform platform;
    App app(platform);
    FakeWindow& window = platform.add_main_window(std::string(service_url("/app")->href()));
    window.visible = false;
    handle_menu_event(app, c.id);
    EXPECT_EQ(window.calls, c.calls);
    EXPECT_EQ(window.scripts, c.scripts);
    EXPECT_FALSE(window.visible);
    EXPECT_TRUE(platform.opened.empty());
  }
}

// With only a window labelled "other", no id touches it, creates a window or opens anything.
TEST(Menu, CommandsWithoutMainWindowDoNothing) {
  for (const auto& c : menu_cases()) {
    SCOPED_TRACE(c.id);
    FakePlatform platform;
    App app(platform);
    WindowOptions other;
    other.label = "other";
    ASSERT_TRUE(platform.create_window(other));
    handle_menu_event(app, c.id);
    EXPECT_TRUE(platform.windows.front()->calls.empty());
    EXPECT_EQ(platform.windows.size(), 1u);
    EXPECT_TRUE(platform.opened.empty());
  }
}

TEST(Accelerator, ParsesModifiersAndKey) {
  struct Case {
    std::string text;
    std::optional<Accelerator> parsed;
  };
  // Builds an expected Accelerator with the given lowercase key; each named modifier sets its
  // flag, so a repeated name leaves the flag set once.
  auto key = [](std::string k, std::initializer_list<std::string_view> modifiers = {}) {
    Accelerator a;
    a.key = std::move(k);
    for (std::string_view m : modifiers) {
      a.primary |= m == "primary";
      a.shift |= m == "shift";
      a.alt |= m == "alt";
      a.control |= m == "control";
      a.super |= m == "super";
    }
    return a;
  };
  // Names are matched case-insensitively and keys are lowercased. CmdOrCtrl maps to primary; Cmd,
  // Command, Super and Meta map to super; Option maps to alt. Repeats collapse, aliases are
  // normalised (Return to enter, Esc to escape, ArrowUp to up), and F1 to F24 are function keys
  // while a bare "F" is the letter f.
  const Case cases[] = {
      {"CmdOrCtrl+[", key("[", {"primary"})},
      {"CmdOrCtrl+]", key("]", {"primary"})},
      {"CmdOrCtrl+Shift+H", key("h", {"primary", "shift"})},
      {"commandorcontrol+SHIFT+h", key("h", {"primary", "shift"})},
      {"CmdOrCtrl+R", key("r", {"primary"})},
      {"Cmd+Alt+F12", key("f12", {"super", "alt"})},
      {"Command+Option+f1", key("f1", {"super", "alt"})},
      {"Super+Meta+a", key("a", {"super"})},
      {"Ctrl+Control+1", key("1", {"control"})},
      {"Shift+Shift+/", key("/", {"shift"})},
      {"Alt+-", key("-", {"alt"})},
      {"Ctrl+\\", key("\\", {"control"})},
      {"F24", key("f24")},
      {"Shift+Return", key("enter", {"shift"})},
      {"Esc", key("escape")},
      {"CmdOrCtrl+Plus", key("plus", {"primary"})},
      {"ArrowUp", key("up")},
      {"Q", key("q")},
      // Nothing: empty, dangling "+", a modifier alone, unknown parts, a key before a
      // modifier, a misspelt or out-of-range function key, spaces, non-ASCII.
      {"", std::nullopt},
      {"+", std::nullopt},
      {"CmdOrCtrl+", std::nullopt},
      {"CmdOrCtrl++", std::nullopt},
      {"+A", std::nullopt},
      {"Shift", std::nullopt},
      {"CmdOrCtrl+Shift", std::nullopt},
      {"Hyper+A", std::nullopt},
      {"A+Cmd", std::nullopt},
      {"Cmd+AB", std::nullopt},
      {"F0", std::nullopt},
      {"F25", std::nullopt},
      {"F1a", std::nullopt},
      {"F", key("f")},
      {"Cmd + A", std::nullopt},
      {"Cmd+ ", std::nullopt},
      {"Cmd+\xc3\xa9", std::nullopt},
      {std::string("Cmd+\0", 5), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Comparing the optionals checks both rejection and every field of a parsed result.
    EXPECT_EQ(parse_accelerator(c.text), c.parsed);
  }
}

}  // namespace
}  // namespace tavelle
