// The application's platform on macOS: AppKit windows with WKWebView, and NSWorkspace as
// the external opener.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/platform.hpp"
#include "shells/macos/web_window.hpp"
#include "shells/macos/window_state_store.hpp"

namespace tavelle::mac {

class MacPlatform final : public Platform {
 public:
  explicit MacPlatform(WindowStateStore& store);

  WebWindow* window(std::string_view label) override;
  Expected<WebWindow*> create_window(WindowOptions options) override;
  void open_external(std::string_view url) override;
  void reveal_file(const std::filesystem::path& path) override;

 private:
  WindowStateStore& store_;
  std::vector<std::unique_ptr<MacWebWindow>> windows_;
};

}  // namespace tavelle::mac
