#include "shells/macos/web_view_delegates.hpp"

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform.hpp"
#include "navigation/navigation.hpp"
#include "shells/macos/ns_string.hpp"
#include "shells/macos/page_panels.hpp"
#include "shells/macos/web_window.hpp"

NS_ASSUME_NONNULL_BEGIN

using tavelle::mac::to_ns;
using tavelle::mac::to_std;

namespace {

// A response the web view cannot show, or one its server marks as a file to save, becomes
// a download; WebKit would otherwise show an attachment of a displayable type inline.
bool should_download(WKNavigationResponse* navigationResponse) {
  if (!navigationResponse.canShowMIMEType) return true;
  NSURLResponse* response = navigationResponse.response;
  if (![response isKindOfClass:[NSHTTPURLResponse class]]) return false;
  NSString* disposition =
      [static_cast<NSHTTPURLResponse*>(response) valueForHTTPHeaderField:@"Content-Disposition"];
  return disposition != nil && tavelle::is_attachment(to_std(disposition));
}

tavelle::DownloadId download_id(WKDownload* download) {
  return reinterpret_cast<std::uintptr_t>((__bridge void*)download);
}

}  // namespace

@implementation TVNavigationDelegate {
  __weak TVWindowController* _controller;
}

- (instancetype)initWithController:(TVWindowController*)controller {
  self = [super init];
  if (self != nil) _controller = controller;
  return self;
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler {
  // A navigation marked as a download never reaches the navigation policy.
  if (navigationAction.shouldPerformDownload) {
    decisionHandler(WKNavigationActionPolicyDownload);
    return;
  }
  TVWindowController* controller = _controller;
  // A navigation into no frame is a link or form aimed at a new window: it is that request,
  // once, and never a navigation of this window.
  if (navigationAction.targetFrame == nil) {
    [controller requestsWindowFor:navigationAction.request.URL features:nil];
    decisionHandler(WKNavigationActionPolicyCancel);
    return;
  }
  const BOOL allowed = [controller allowsNavigationTo:navigationAction.request.URL];
  decisionHandler(allowed ? WKNavigationActionPolicyAllow : WKNavigationActionPolicyCancel);
}

- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler {
  decisionHandler(should_download(navigationResponse) ? WKNavigationResponsePolicyDownload
                                                      : WKNavigationResponsePolicyAllow);
}

- (void)webView:(WKWebView*)webView
     navigationAction:(WKNavigationAction*)navigationAction
    didBecomeDownload:(WKDownload*)download {
  download.delegate = _controller.downloadDelegate;
}

- (void)webView:(WKWebView*)webView
    navigationResponse:(WKNavigationResponse*)navigationResponse
     didBecomeDownload:(WKDownload*)download {
  download.delegate = _controller.downloadDelegate;
}

- (void)webView:(WKWebView*)webView
    didStartProvisionalNavigation:(null_unspecified WKNavigation*)navigation {
  [_controller pageLoad:tavelle::LoadPhase::started];
}

- (void)webView:(WKWebView*)webView didFinishNavigation:(null_unspecified WKNavigation*)navigation {
  [_controller pageLoad:tavelle::LoadPhase::finished];
}

@end

@implementation TVUIDelegate {
  __weak TVWindowController* _controller;
}

- (instancetype)initWithController:(TVWindowController*)controller {
  self = [super init];
  if (self != nil) _controller = controller;
  return self;
}

// The application has one window: every request for another is answered with none.
- (nullable WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)navigationAction
                    windowFeatures:(WKWindowFeatures*)windowFeatures {
  [_controller requestsWindowFor:navigationAction.request.URL features:windowFeatures];
  return nil;
}

- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler {
  tavelle::mac::show_alert(_controller.window, message, completionHandler);
}

- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL result))completionHandler {
  tavelle::mac::show_confirm(_controller.window, message, completionHandler);
}

- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(nullable NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString* _Nullable result))completionHandler {
  tavelle::mac::show_prompt(_controller.window, prompt, defaultText, completionHandler);
}

- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>* _Nullable URLs))completionHandler {
  tavelle::mac::choose_files(_controller.window, parameters.allowsMultipleSelection,
                             parameters.allowsDirectories, completionHandler);
}

@end

@implementation TVDownloadDelegate {
  __weak TVWindowController* _controller;
  // Where each download in flight is being saved, for the event that ends it.
  std::map<tavelle::DownloadId, std::filesystem::path> _destinations;
}

- (instancetype)initWithController:(TVWindowController*)controller {
  self = [super init];
  if (self != nil) _controller = controller;
  return self;
}

- (void)download:(WKDownload*)download
    decideDestinationUsingResponse:(NSURLResponse*)response
                 suggestedFilename:(NSString*)suggestedFilename
                 completionHandler:(void (^)(NSURL* _Nullable destination))completionHandler {
  tavelle::DownloadEvent event;
  event.kind = tavelle::DownloadEvent::Kind::requested;
  event.id = download_id(download);
  event.url = to_std(download.originalRequest.URL);
  event.destination = std::filesystem::path(to_std(suggestedFilename));
  TVWindowController* controller = _controller;
  if (![controller handleDownload:event] || event.destination.empty()) {
    completionHandler(nil);
    return;
  }
  _destinations.insert_or_assign(event.id, event.destination);
  // WebKit fails the download rather than overwrite a file that appeared meanwhile.
  completionHandler([NSURL fileURLWithPath:to_ns(event.destination.string())]);
}

- (void)finish:(WKDownload*)download success:(bool)success {
  tavelle::DownloadEvent event;
  event.kind = tavelle::DownloadEvent::Kind::finished;
  event.id = download_id(download);
  event.url = to_std(download.originalRequest.URL);
  if (const auto it = _destinations.find(event.id); it != _destinations.end()) {
    event.destination = std::move(it->second);
    _destinations.erase(it);
  }
  event.success = success;
  [_controller handleDownload:event];
}

- (void)downloadDidFinish:(WKDownload*)download {
  [self finish:download success:true];
}

- (void)download:(WKDownload*)download
    didFailWithError:(NSError*)error
          resumeData:(nullable NSData*)resumeData {
  [self finish:download success:false];
}

@end

NS_ASSUME_NONNULL_END
