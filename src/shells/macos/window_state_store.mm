#include "shells/macos/window_state_store.hpp"

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

#include <algorithm>
#include <cmath>
#include <utility>

#include "shells/macos/ns_string.hpp"

NS_ASSUME_NONNULL_BEGIN

namespace tavelle::mac {

namespace {

// AppKit counts y upwards from the bottom of the primary screen; the record keeps the top
// left corner with y downwards, as on the other platforms.
CGFloat primary_screen_top() {
  NSScreen* primary = NSScreen.screens.firstObject;
  return primary != nil ? NSMaxY(primary.frame) : 0;
}

// A display may have gone since the last run; a window that shows too little of itself on
// any of them could not be reached.
bool reachable_on_screen(NSRect frame) {
  constexpr CGFloat enough = 48;
  for (NSScreen* screen in NSScreen.screens) {
    const NSRect overlap = NSIntersectionRect(screen.visibleFrame, frame);
    if (overlap.size.width >= enough && overlap.size.height >= enough) return true;
  }
  return false;
}

int points(CGFloat value) {
  return static_cast<int>(std::lround(value));
}

bool full_screen(NSWindow* window) {
  return (window.styleMask & NSWindowStyleMaskFullScreen) != 0;
}

}  // namespace

WindowStateStore::WindowStateStore(std::filesystem::path file)
    : file_(std::move(file)), states_(file_.empty() ? WindowStates{} : read_window_states(file_)) {}

std::filesystem::path WindowStateStore::default_file(std::string_view identifier) {
  NSArray<NSURL*>* folders =
      [NSFileManager.defaultManager URLsForDirectory:NSApplicationSupportDirectory
                                           inDomains:NSUserDomainMask];
  const std::string support = to_std(folders.firstObject.path);
  if (support.empty()) return {};
  return std::filesystem::path(support) / identifier / window_state_file_name;
}

WindowStateStore::Tracked* WindowStateStore::find(NSWindow* window) {
  const auto it = std::find_if(tracked_.begin(), tracked_.end(), [window](const Tracked& tracked) {
    return tracked.window == window;
  });
  return it != tracked_.end() ? &*it : nullptr;
}

void WindowStateStore::restore(NSWindow* window, const std::string& label) {
  tracked_.push_back(Tracked{label, window, window.frame});
  const auto saved = states_.find(label);
  if (saved == states_.end()) return;
  const WindowState& state = saved->second;

  const NSSize minimum = window.contentMinSize;
  const NSRect content = NSMakeRect(0, 0, std::max<CGFloat>(state.width, minimum.width),
                                    std::max<CGFloat>(state.height, minimum.height));
  NSRect frame = [window frameRectForContentRect:content];
  frame.origin.x = state.x;
  frame.origin.y = primary_screen_top() - state.y - frame.size.height;
  if (!reachable_on_screen(frame)) frame.origin = window.frame.origin;
  [window setFrame:frame display:YES];
  tracked_.back().normal_frame = window.frame;

  // The decorations are recorded but never taken away: a window without a title bar can
  // no longer become the key window, so the page would stop taking keyboard input.
  if (state.maximized && !window.isZoomed) [window zoom:nil];
  if (state.fullscreen && !full_screen(window)) [window toggleFullScreen:nil];
  if (state.visible) [window makeKeyAndOrderFront:nil];
}

void WindowStateStore::follow(NSWindow* window) {
  Tracked* tracked = find(window);
  if (tracked == nullptr) return;
  if (!full_screen(window) && !window.isZoomed && !window.isMiniaturized)
    tracked->normal_frame = window.frame;
}

void WindowStateStore::save() {
  if (file_.empty()) return;
  const CGFloat top = primary_screen_top();
  for (Tracked& tracked : tracked_) {
    NSWindow* window = tracked.window;
    if (window == nil) continue;
    follow(window);
    const NSRect content = [window contentRectForFrameRect:tracked.normal_frame];
    WindowState state;
    state.width = points(content.size.width);
    state.height = points(content.size.height);
    state.x = points(tracked.normal_frame.origin.x);
    state.y = points(top - NSMaxY(tracked.normal_frame));
    state.fullscreen = full_screen(window);
    state.maximized = !state.fullscreen && window.isZoomed;
    state.decorated = (window.styleMask & NSWindowStyleMaskTitled) != 0;
    state.visible = window.isVisible;
    states_.insert_or_assign(tracked.label, state);
  }
  static_cast<void>(write_window_states(file_, states_));
}

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
