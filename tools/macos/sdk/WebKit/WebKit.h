// WebKit, as far as the macOS shell uses it. Written from Apple's documentation: each
// declaration keeps the documented signature, availability and nullability.
#pragma once

#include <AppKit/AppKit.h>
#include <Foundation/Foundation.h>

// Until NS_ASSUME_NONNULL_END, any pointer without a nullability mark is nonnull, so every value
// that may be nil must be marked nullable, as on the window feature sizes, or null_unspecified, as
// on the navigation arguments.
NS_ASSUME_NONNULL_BEGIN

@class WKWebView, WKDownload;

// Through os/availability.h this expands to an availability attribute with introduced = 10.10, so
// clang warns when the class is used below that deployment target without an @available check.
API_AVAILABLE(macos(10.10))
@interface WKNavigation : NSObject
@end

API_AVAILABLE(macos(10.10))
@interface WKWindowFeatures : NSObject
@property(nullable, nonatomic, readonly) NSNumber* x;
// Each of these four numbers is nullable; nil means no value was given, so a caller needs a
// fallback before building a window frame from them.
@property(nullable, nonatomic, readonly) NSNumber* y;
@property(nullable, nonatomic, readonly) NSNumber* width;
@property(nullable, nonatomic, readonly) NSNumber* height;
@end

API_AVAILABLE(macos(10.10))
@interface WKFrameInfo : NSObject <NSCopying>
@end

API_AVAILABLE(macos(10.12))
@interface WKOpenPanelParameters : NSObject
@property(nonatomic, readonly) BOOL allowsMultipleSelection;
// This property's availability is later than its class's (10.13.4 against 10.12), so code that may
// use the class still needs its own check before reading it.
@property(nonatomic, readonly) BOOL allowsDirectories API_AVAILABLE(macos(10.13.4));
@end

API_AVAILABLE(macos(10.10))
@interface WKNavigationAction : NSObject
@property(nullable, nonatomic, readonly, copy) WKFrameInfo* targetFrame;
// Under the nonnull region this request is never nil, unlike targetFrame above it.
@property(nonatomic, readonly, copy) NSURLRequest* request;
// Available from 11.3, the same release as the Download navigation policy it goes with.
@property(nonatomic, readonly) BOOL shouldPerformDownload API_AVAILABLE(macos(11.3));
@end

API_AVAILABLE(macos(10.10))
@interface WKNavigationResponse : NSObject
@property(nonatomic, readonly, copy) NSURLResponse* response;
// Lets a response decision tell whether WebKit can render the content; turning it into a download
// needs WKNavigationResponsePolicyDownload, which only exists from 11.3.
@property(nonatomic, readonly) BOOL canShowMIMEType;
@end

typedef NS_ENUM(NSInteger, WKNavigationActionPolicy) {
  // Values count from zero: Cancel is 0, Allow is 1 and Download is 2.
  WKNavigationActionPolicyCancel,
  WKNavigationActionPolicyAllow,
  WKNavigationActionPolicyDownload API_AVAILABLE(macos(11.3)),
} API_AVAILABLE(macos(10.10));

// Numbered the same way as the action policy, Cancel 0 through Download 2, but a separate type, so
// a handler must be given the matching enum.
typedef NS_ENUM(NSInteger, WKNavigationResponsePolicy) {
  WKNavigationResponsePolicyCancel,
  WKNavigationResponsePolicyAllow,
  WKNavigationResponsePolicyDownload API_AVAILABLE(macos(11.3)),
} API_AVAILABLE(macos(10.10));

// --- Downloads

API_AVAILABLE(macos(11.3))
@protocol WKDownloadDelegate <NSObject>
@required
- (void)download:(WKDownload*)download
    decideDestinationUsingResponse:(NSURLResponse*)response
                 suggestedFilename:(NSString*)suggestedFilename
                 completionHandler:(void (^)(NSURL* _Nullable destination))completionHandler;
// Only the destination decision is required; WebKit cancels the download when its completion
// handler gets a nil URL.
@optional
- (void)downloadDidFinish:(WKDownload*)download;
- (void)download:(WKDownload*)download
    didFailWithError:(NSError*)error
          resumeData:(nullable NSData*)resumeData;
@end

API_AVAILABLE(macos(11.3))
@interface WKDownload : NSObject
@property(nonatomic, readonly, nullable) NSURLRequest* originalRequest;
// Weak, so this becomes nil if the web view is freed while the download still runs.
@property(nullable, nonatomic, readonly, weak) WKWebView* webView;
// The download does not retain its delegate; something else must keep it alive or later callbacks
// are lost.
@property(nullable, nonatomic, weak) id<WKDownloadDelegate> delegate;
@end

// --- Delegates of the web view

@protocol WKNavigationDelegate <NSObject>
@optional
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler;
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler;
- (void)webView:(WKWebView*)webView
    didStartProvisionalNavigation:(null_unspecified WKNavigation*)navigation;
- (void)webView:(WKWebView*)webView didFinishNavigation:(null_unspecified WKNavigation*)navigation;
- (void)webView:(WKWebView*)webView
     navigationAction:(WKNavigationAction*)navigationAction
    didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3));
- (void)webView:(WKWebView*)webView
    navigationResponse:(WKNavigationResponse*)navigationResponse
     didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3));
@end

@class WKWebViewConfiguration;

// Every method is optional, but WebKit expects each completion handler it passes to be called
// exactly once.
@protocol WKUIDelegate <NSObject>
@optional
- (nullable WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)navigationAction
                    windowFeatures:(WKWindowFeatures*)windowFeatures;
- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL result))completionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(nullable NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString* _Nullable result))completionHandler;
- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>* _Nullable URLs))completionHandler
    API_AVAILABLE(macos(10.12));
@end

// --- Custom URL schemes

API_AVAILABLE(macos(10.13))
@protocol WKURLSchemeTask <NSObject>
@property(nonatomic, readonly, copy) NSURLRequest* request;
- (void)didReceiveResponse:(NSURLResponse*)response;
- (void)didReceiveData:(NSData*)data;
- (void)didFinish;
- (void)didFailWithError:(NSError*)error;
// A task is answered in order: one response, any number of data chunks, then exactly one of
// didFinish or didFailWithError.
@end

API_AVAILABLE(macos(10.13))
@protocol WKURLSchemeHandler <NSObject>
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
// Once stopURLSchemeTask arrives, the handler must make no further calls on that task.
@end

// --- The web view

API_AVAILABLE(macos(10.10))
@interface WKPreferences : NSObject <NSSecureCoding>
@property(nonatomic) BOOL javaScriptCanOpenWindowsAutomatically;
// When NO, script can only open windows in response to a user action; allowed requests reach
// createWebViewWithConfiguration on the UI delegate.
@end

API_AVAILABLE(macos(10.10))
@interface WKWebViewConfiguration : NSObject <NSSecureCoding, NSCopying>
@property(null_resettable, nonatomic, strong) WKPreferences* preferences;
- (void)setURLSchemeHandler:(nullable id<WKURLSchemeHandler>)urlSchemeHandler
               forURLScheme:(NSString*)urlScheme API_AVAILABLE(macos(10.13));
// WKWebView copies its configuration at init, so scheme handlers and preferences must be set
// before the view is created; later changes to this object do not reach it.
@end

API_AVAILABLE(macos(10.10))
@interface WKWebView : NSView
- (instancetype)initWithFrame:(CGRect)frame
                configuration:(WKWebViewConfiguration*)configuration NS_DESIGNATED_INITIALIZER;
// Both delegates are weak; the web view does not keep them alive.
@property(nullable, nonatomic, weak) id<WKNavigationDelegate> navigationDelegate;
@property(nullable, nonatomic, weak) id<WKUIDelegate> UIDelegate;
// Setting nil returns the view to WebKit's default user agent.
@property(nullable, nonatomic, copy) NSString* customUserAgent API_AVAILABLE(macos(10.11));
// Nil until a page has started loading.
@property(nullable, nonatomic, readonly, copy) NSURL* URL;
- (nullable WKNavigation*)loadRequest:(NSURLRequest*)request;
- (void)evaluateJavaScript:(NSString*)javaScriptString
         completionHandler:
             (void (^_Nullable)(_Nullable id, NSError* _Nullable error))completionHandler;
@end

NS_ASSUME_NONNULL_END
