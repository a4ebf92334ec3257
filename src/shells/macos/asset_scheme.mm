#include "shells/macos/asset_scheme.hpp"

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

#include "app/assets.hpp"
#include "shells/macos/ns_string.hpp"

NS_ASSUME_NONNULL_BEGIN

@implementation TVAssetSchemeHandler

// Answered at once, on the main thread, so there is never a task left to stop.
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask {
  NSURL* url = urlSchemeTask.request.URL;
  const auto asset =
      url != nil ? tavelle::load_asset(tavelle::mac::to_std(url.path)) : std::nullopt;
  // The page goes out with its content type and nothing else: no security policy, no other
  // header.
  NSHTTPURLResponse* response =
      asset ? [[NSHTTPURLResponse alloc]
                   initWithURL:url
                    statusCode:200
                   HTTPVersion:@"HTTP/1.1"
                  headerFields:@{@"Content-Type" : tavelle::mac::to_ns(asset->content_type)}]
            : nil;
  if (response == nil) {
    [urlSchemeTask didFailWithError:[NSError errorWithDomain:NSURLErrorDomain
                                                        code:NSURLErrorFileDoesNotExist
                                                    userInfo:nil]];
    return;
  }
  [urlSchemeTask didReceiveResponse:response];
  [urlSchemeTask didReceiveData:[NSData dataWithBytes:asset->body.data()
                                               length:asset->body.size()]];
  [urlSchemeTask didFinish];
}

- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask {
}

@end

NS_ASSUME_NONNULL_END
