/*
 * Turns a menu-model Accelerator into GTK accelerator text. key_name maps the model's key word to
 * a GDK key name. gtk_accelerator then looks that name up in GDK again and puts the modifiers in
 * front of it in a fixed order.
 */
#include "shells/gtk/accelerator.hpp"

#include <gtk/gtk.h>

#include <array>
#include <string_view>
#include <utility>

namespace tavelle::gtk_shell {
namespace {

// The model's names of keys without a character, and GDK's names for them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> named_keys = {{
    {"enter", "Return"},
    {"tab", "Tab"},
    {"space", "space"},
    {"backspace", "BackSpace"},
    {"delete", "Delete"},
    {"escape", "Escape"},
    {"insert", "Insert"},
    {"home", "Home"},
    {"end", "End"},
    {"pageup", "Page_Up"},
    {"pagedown", "Page_Down"},
    {"up", "Up"},
    {"down", "Down"},
    {"left", "Left"},
    {"right", "Right"},
    {"plus", "plus"},
}};

// The GDK name of a key as the model writes it.
std::optional<std::string> key_name(std::string_view key) {
  // Named keys match exactly and case-sensitively, so "Enter" misses here and, being five
  // characters, also fails the single-character test below.
  for (const auto& [model, gdk] : named_keys) {
    if (key == model) return std::string(gdk);
  }
  // Two- or three-character keys starting with 'f' become function-key names without checking what
  // follows: "f5" gives "F5", "f12" gives "F12"; gtk_accelerator's lookup decides whether GDK
  // knows the result.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    return "F" + std::string(key.substr(1));  // checked against GDK's names below
  }
  // One character, in UTF-8.
  gunichar character = 0;
  // Only a key of exactly one valid UTF-8 character is read; an empty key, invalid bytes or a
  // longer word leave character at 0 and give nothing.
  if (!key.empty() && g_utf8_validate(key.data(), static_cast<gssize>(key.size()), nullptr) &&
      g_utf8_strlen(key.data(), static_cast<gssize>(key.size())) == 1) {
    character = g_utf8_get_char(key.data());
  }
  if (character == 0) return std::nullopt;
  const guint keyval = gdk_unicode_to_keyval(character);
  const char* name = gdk_keyval_name(keyval);
  if (name == nullptr) return std::nullopt;
  return std::string(name);
}

}  // namespace

// The name from key_name is looked up again, so a guessed function-key name that GDK does not know
// yields nothing instead of an accelerator string.
std::optional<std::string> gtk_accelerator(const Accelerator& accelerator) {
  auto key = key_name(accelerator.key);
  if (!key) return std::nullopt;
  const guint keyval = gdk_keyval_from_name(key->c_str());
  if (keyval == 0 || keyval == GDK_KEY_VoidSymbol) return std::nullopt;
  std::string text;
  // Modifiers are written in this fixed order whatever order the model held them in; primary and
  // control both set give "<Primary><Control>" side by side.
  if (accelerator.primary) text += "<Primary>";
  if (accelerator.control) text += "<Control>";
  if (accelerator.alt) text += "<Alt>";
  if (accelerator.shift) text += "<Shift>";
  if (accelerator.super) text += "<Super>";
  text += *key;
  return text;
}

}  // namespace tavelle::gtk_shell
