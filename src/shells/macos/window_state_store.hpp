// The window-state store: puts a window back where it was at the end of the last run,
// follows its later changes, and writes every window's state when the application exits.
#pragma once

#import <AppKit/AppKit.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/window_state.hpp"

NS_ASSUME_NONNULL_BEGIN

namespace tavelle::mac {

class WindowStateStore {
 public:
  // Reads the file once; a missing or unreadable file means nothing was saved.
  explicit WindowStateStore(std::filesystem::path file);

  // ~/Library/Application Support/<identifier>/.window-state.json, or nothing when the
  // system names no such folder.
  static std::filesystem::path default_file(std::string_view identifier);

  // Applies the saved state of `label` to a window just created; never hides it.
  void restore(NSWindow* window, const std::string& label);
  // Called after every move, resize or full-screen change of a tracked window.
  void follow(NSWindow* window);
  // Records every tracked window and writes the file; errors are dropped.
  void save();

 private:
  struct Tracked {
    std::string label;
    NSWindow* __weak window;
    // The last frame that was neither zoomed nor full screen, so that a maximised window
    // comes back to its own size when it is restored.
    NSRect normal_frame;
  };
  Tracked* find(NSWindow* window);

  std::filesystem::path file_;
  WindowStates states_;
  std::vector<Tracked> tracked_;
};

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
