// The application delegate: the lifecycle of the process and the deep links the system
// hands to it.
#pragma once

#import <AppKit/AppKit.h>

#include "core/app.hpp"
#include "shells/macos/window_state_store.hpp"

NS_ASSUME_NONNULL_BEGIN

@interface TVAppDelegate : NSObject <NSApplicationDelegate>
- (instancetype)initWithApp:(tavelle::App&)app
                 stateStore:(tavelle::mac::WindowStateStore&)store NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
@end

NS_ASSUME_NONNULL_END
