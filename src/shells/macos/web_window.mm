#include "shells/macos/web_window.hpp"

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

#include <utility>

#include "app/application.hpp"
#include "service/service.hpp"
#include "shells/macos/asset_scheme.hpp"
#include "shells/macos/ns_string.hpp"
#include "shells/macos/web_view_delegates.hpp"
#include "shells/macos/window_state_store.hpp"

NS_ASSUME_NONNULL_BEGIN

using tavelle::mac::to_ns;
using tavelle::mac::to_std;

@implementation TVWindowController {
  tavelle::WindowOptions _options;
  tavelle::WebWindow* _owner;
  tavelle::mac::WindowStateStore* _store;
  TVNavigationDelegate* _navigationDelegate;
  TVUIDelegate* _uiDelegate;
  TVAssetSchemeHandler* _assetHandler;
}

- (instancetype)initWithOptions:(tavelle::WindowOptions)options
                          owner:(tavelle::WebWindow&)owner
                          store:(tavelle::mac::WindowStateStore&)store {
  self = [super init];
  if (self == nil) return self;
  _options = std::move(options);
  _owner = &owner;
  _store = &store;

  const NSRect content = NSMakeRect(0, 0, _options.inner_size.width, _options.inner_size.height);
  const NSWindowStyleMask style = NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                  NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable;
  _window = [[NSWindow alloc] initWithContentRect:content
                                        styleMask:style
                                          backing:NSBackingStoreBuffered
                                            defer:NO];
  // A close request only ever hides the window; it must survive one that gets through.
  _window.releasedWhenClosed = NO;
  _window.title = to_ns(_options.title);
  _window.contentMinSize =
      NSMakeSize(_options.min_inner_size.width, _options.min_inner_size.height);

  WKWebViewConfiguration* configuration = [[WKWebViewConfiguration alloc] init];
  // Every window.open() must reach the new-window rule, also one made without a click,
  // which the pop-up blocker would otherwise swallow without a word.
  configuration.preferences.javaScriptCanOpenWindowsAutomatically = YES;
  _assetHandler = [[TVAssetSchemeHandler alloc] init];
  [configuration setURLSchemeHandler:_assetHandler forURLScheme:to_ns(tavelle::asset_scheme)];
  _webView = [[WKWebView alloc] initWithFrame:content configuration:configuration];
  _webView.customUserAgent = to_ns(_options.user_agent);

  _navigationDelegate = [[TVNavigationDelegate alloc] initWithController:self];
  _uiDelegate = [[TVUIDelegate alloc] initWithController:self];
  _downloadDelegate = [[TVDownloadDelegate alloc] initWithController:self];
  _webView.navigationDelegate = _navigationDelegate;
  _webView.UIDelegate = _uiDelegate;

  _window.contentView = _webView;
  _window.delegate = self;
  return self;
}

- (BOOL)allowsNavigationTo:(nullable NSURL*)url {
  return !_options.on_navigation || _options.on_navigation(to_std(url));
}

- (void)requestsWindowFor:(nullable NSURL*)url features:(nullable WKWindowFeatures*)features {
  if (!_options.on_new_window) return;
  const tavelle::WindowFeatures requested{tavelle::mac::to_optional_int(features.x),
                                          tavelle::mac::to_optional_int(features.y),
                                          tavelle::mac::to_optional_int(features.width),
                                          tavelle::mac::to_optional_int(features.height)};
  _options.on_new_window(to_std(url), requested);
}

- (BOOL)handleDownload:(tavelle::DownloadEvent&)event {
  return _options.on_download && _options.on_download(event);
}

- (void)pageLoad:(tavelle::LoadPhase)phase {
  if (!_options.on_page_load) return;
  const std::string url = to_std(_webView.URL);
  _options.on_page_load(*_owner, tavelle::PageLoad{url, phase});
}

// NSWindowDelegate

- (BOOL)windowShouldClose:(NSWindow*)sender {
  return tavelle::handle_window_event(*_owner, tavelle::WindowEvent::close_requested) ==
         tavelle::CloseAnswer::proceed;
}

- (void)windowDidMove:(NSNotification*)notification {
  _store->follow(_window);
}

- (void)windowDidResize:(NSNotification*)notification {
  _store->follow(_window);
}

- (void)windowDidExitFullScreen:(NSNotification*)notification {
  _store->follow(_window);
}

@end

namespace tavelle::mac {

Expected<std::unique_ptr<MacWebWindow>> MacWebWindow::create(WindowOptions options,
                                                             WindowStateStore& store) {
  NSURL* first = to_url(first_page_url(options.first_page));
  if (first == nil) return Error{"the first page is not a URL"};

  auto window = std::make_unique<MacWebWindow>(options.label);
  TVWindowController* controller = [[TVWindowController alloc] initWithOptions:std::move(options)
                                                                         owner:*window
                                                                         store:store];
  window->controller_ = controller;
  [controller.window center];
  [controller.window makeKeyAndOrderFront:nil];
  store.restore(controller.window, window->label_);
  [controller.webView loadRequest:[NSURLRequest requestWithURL:first]];
  return window;
}

MacWebWindow::MacWebWindow(std::string label) : label_(std::move(label)) {}

const std::string& MacWebWindow::label() const {
  return label_;
}

void MacWebWindow::show() {
  NSWindow* window = controller_.window;
  if (window.isMiniaturized) [window deminiaturize:nil];
  [window orderFront:nil];
}

void MacWebWindow::hide() {
  [controller_.window orderOut:nil];
}

void MacWebWindow::focus() {
  // The window comes to the front from another application too (the browser that
  // finished a sign-in, the Dock).
  if (@available(macOS 14.0, *))
    [NSApp activate];
  else
    [NSApp activateIgnoringOtherApps:YES];
  [controller_.window makeKeyAndOrderFront:nil];
}

std::optional<std::string> MacWebWindow::current_url() const {
  NSURL* url = controller_.webView.URL;
  if (url == nil) return std::nullopt;
  return to_std(url);
}

void MacWebWindow::navigate(std::string_view url) {
  NSURL* target = to_url(url);
  if (target == nil) return;
  [controller_.webView loadRequest:[NSURLRequest requestWithURL:target]];
}

void MacWebWindow::evaluate_script(std::string script) {
  [controller_.webView evaluateJavaScript:to_ns(script) completionHandler:nil];
}

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
