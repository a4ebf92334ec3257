// A window with its web view, as the application sees it (MacWebWindow), and the object
// that owns the native parts and turns their reports into the window's callbacks.
#pragma once

#import <AppKit/AppKit.h>
#import <WebKit/WebKit.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.hpp"
#include "core/platform.hpp"

NS_ASSUME_NONNULL_BEGIN

namespace tavelle::mac {
class WindowStateStore;
}

@interface TVWindowController : NSObject <NSWindowDelegate>
- (instancetype)initWithOptions:(tavelle::WindowOptions)options
                          owner:(tavelle::WebWindow&)owner
                          store:(tavelle::mac::WindowStateStore&)store NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;

@property(nonatomic, readonly) NSWindow* window;
@property(nonatomic, readonly) WKWebView* webView;
// Downloads hold their delegate weakly; this one lives as long as the window.
@property(nonatomic, readonly) id<WKDownloadDelegate> downloadDelegate;

// What the web view's delegates report, put to the window's callbacks.
- (BOOL)allowsNavigationTo:(nullable NSURL*)url;
- (void)requestsWindowFor:(nullable NSURL*)url features:(nullable WKWindowFeatures*)features;
- (BOOL)handleDownload:(tavelle::DownloadEvent&)event;
- (void)pageLoad:(tavelle::LoadPhase)phase;
@end

namespace tavelle::mac {

class MacWebWindow final : public WebWindow {
 public:
  // Creates and shows the window, restores its saved state, and starts loading the first
  // page. Fails when the first page is no URL.
  static Expected<std::unique_ptr<MacWebWindow>> create(WindowOptions options,
                                                        WindowStateStore& store);

  explicit MacWebWindow(std::string label);

  const std::string& label() const override;
  void show() override;
  void hide() override;
  void focus() override;
  std::optional<std::string> current_url() const override;
  void navigate(std::string_view url) override;
  void evaluate_script(std::string script) override;

 private:
  std::string label_;
  TVWindowController* _Nullable controller_ = nil;
};

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
