// The window-state store: the state of each window saved at the end of one run and applied
// when the window is created in the next.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "app/window_state.hpp"

namespace tavelle::gtk_shell {

class GtkWebWindow;

class WindowStateStore {
 public:
  // The store's file in the user's data folder.
  WindowStateStore();
  explicit WindowStateStore(std::filesystem::path file) : file_(std::move(file)) {}

  // Applies the saved state of the window's label, if any, to a window not yet shown.
  // Returns the state applied.
  std::optional<WindowState> restore(GtkWebWindow& window);
  // Writes the state of these windows, keeping what is saved for other labels.
  void save(std::span<GtkWebWindow* const> windows);

 private:
  WindowStates& states();

  std::filesystem::path file_;
  std::optional<WindowStates> states_;
};

}  // namespace tavelle::gtk_shell
