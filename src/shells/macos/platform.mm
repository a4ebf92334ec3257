#include "shells/macos/platform.hpp"

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

#import <AppKit/AppKit.h>

#include <string>
#include <system_error>
#include <utility>

#include "shells/macos/ns_string.hpp"

namespace tavelle::mac {

MacPlatform::MacPlatform(WindowStateStore& store) : store_(store) {}

WebWindow* MacPlatform::window(std::string_view label) {
  for (const auto& window : windows_)
    if (window->label() == label) return window.get();
  return nullptr;
}

Expected<WebWindow*> MacPlatform::create_window(WindowOptions options) {
  if (window(options.label) != nullptr)
    return Error{"a window labelled " + options.label + " exists"};
  auto created = MacWebWindow::create(std::move(options), store_);
  if (!created) return created.error();
  windows_.push_back(std::move(created).value());
  return windows_.back().get();
}

void MacPlatform::open_external(std::string_view url) {
  if (NSURL* target = to_url(url)) [NSWorkspace.sharedWorkspace openURL:target];
}

void MacPlatform::reveal_file(const std::filesystem::path& path) {
  std::error_code error;
  const auto canonical = std::filesystem::canonical(path, error);
  if (error) return;
  NSURL* file = [NSURL fileURLWithPath:to_ns(canonical.string())];
  [NSWorkspace.sharedWorkspace activateFileViewerSelectingURLs:@[ file ]];
}

}  // namespace tavelle::mac
