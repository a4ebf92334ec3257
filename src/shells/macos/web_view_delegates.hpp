// The web view's delegates. Each keeps a weak back-pointer to the controller that owns it
// and only turns WebKit's objects into the application's terms.
#pragma once

#import <Foundation/Foundation.h>
#import <WebKit/WebKit.h>

NS_ASSUME_NONNULL_BEGIN

@class TVWindowController;

@interface TVNavigationDelegate : NSObject <WKNavigationDelegate>
- (instancetype)initWithController:(TVWindowController*)controller NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end

@interface TVUIDelegate : NSObject <WKUIDelegate>
- (instancetype)initWithController:(TVWindowController*)controller NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end

@interface TVDownloadDelegate : NSObject <WKDownloadDelegate>
- (instancetype)initWithController:(TVWindowController*)controller NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end

NS_ASSUME_NONNULL_END
