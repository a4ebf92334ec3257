// The process entry: builds the application on AppKit and hands the main thread to its
// event loop for the rest of the process's life.

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

#import <AppKit/AppKit.h>

#include "config/identity.hpp"
#include "core/app.hpp"
#include "shells/macos/app_delegate.hpp"
#include "shells/macos/platform.hpp"
#include "shells/macos/window_state_store.hpp"

int main() {
  @autoreleasepool {
    NSApplication* application = NSApplication.sharedApplication;
    // A bundle makes the application a regular one by itself; a bare executable does not.
    [application setActivationPolicy:NSApplicationActivationPolicyRegular];

    tavelle::mac::WindowStateStore store(
        tavelle::mac::WindowStateStore::default_file(tavelle::config::identifier));
    tavelle::mac::MacPlatform platform(store);
    tavelle::App app(platform);

    // The application holds its delegate weakly.
    TVAppDelegate* delegate = [[TVAppDelegate alloc] initWithApp:app stateStore:store];
    application.delegate = delegate;
    [application run];
  }
  return 0;
}
