// The window-state store's record and its file. Shells read it after creating a window and
// write it on exit.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.hpp"

namespace tavelle {

struct WindowState {
  int width = 0;  // inner size, logical points
  int height = 0;
  int x = 0;  // outer position
  int y = 0;
  bool maximized = false;
  bool fullscreen = false;
  bool decorated = true;
  bool visible = true;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

// By window label.
using WindowStates = std::map<std::string, WindowState, std::less<>>;

inline constexpr std::string_view window_state_file_name = ".window-state.json";

// Sizes and positions stay within what any desktop can show; a record outside them is not
// one this application wrote.
inline constexpr int window_state_max_extent = 32767;

std::string serialize_window_states(const WindowStates& states);
// A JSON object of records by label. Records that do not make sense (a missing or mistyped
// size or position, a size that is not positive, a value out of range) are left out; text
// that is not such an object gives nothing. A missing flag keeps its default.
WindowStates parse_window_states(std::string_view text);

// A missing, unreadable, oversized or corrupt file gives no states.
WindowStates read_window_states(const std::filesystem::path& file);
// Written atomically (temporary file, then rename), creating the folder if needed.
Status write_window_states(const std::filesystem::path& file, const WindowStates& states);

}  // namespace tavelle
