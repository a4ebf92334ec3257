// Serves the embedded front-end files to the web view under the asset scheme.
#pragma once

#import <Foundation/Foundation.h>
#import <WebKit/WebKit.h>

NS_ASSUME_NONNULL_BEGIN

@interface TVAssetSchemeHandler : NSObject <WKURLSchemeHandler>
@end

NS_ASSUME_NONNULL_END
