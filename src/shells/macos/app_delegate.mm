#include "shells/macos/app_delegate.hpp"

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

#import <CoreServices/CoreServices.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/application.hpp"
#include "app/menu.hpp"
#include "shells/macos/menu_bar.hpp"
#include "shells/macos/ns_string.hpp"
#include "sign_in/sign_in.hpp"

NS_ASSUME_NONNULL_BEGIN

@implementation TVAppDelegate {
  tavelle::App* _app;
  tavelle::mac::WindowStateStore* _store;
  TVMenuTarget* _menuTarget;
  // Deep links that arrive before the main window exists (the one that launched the
  // application among them) wait here for the end of setup.
  std::vector<std::string> _waitingLinks;
  BOOL _setUp;
}

- (instancetype)initWithApp:(tavelle::App&)app stateStore:(tavelle::mac::WindowStateStore&)store {
  self = [super init];
  if (self == nil) return self;
  _app = &app;
  _store = &store;
  return self;
}

- (void)applicationWillFinishLaunching:(NSNotification*)notification {
  _menuTarget = [[TVMenuTarget alloc] initWithApp:*_app];
  tavelle::mac::install_menu_bar(tavelle::build_menu(*_app), _menuTarget);
  // Installed before launching finishes, so the URL that launched the application comes
  // here too.
  const SEL handler = @selector(handleGetURLEvent:withReplyEvent:);
  [NSAppleEventManager.sharedAppleEventManager setEventHandler:self
                                                   andSelector:handler
                                                 forEventClass:kInternetEventClass
                                                    andEventID:kAEGetURL];
}

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
  const tavelle::Status setup = tavelle::setup_application(*_app);
  if (!setup) tavelle::fail_start(setup.error().description);
  _setUp = YES;
  for (const std::string& payload : std::exchange(_waitingLinks, {}))
    tavelle::handle_sign_in_callback(*_app, payload);
  tavelle::handle_run_event(*_app, tavelle::RunEvent::ready);
}

- (void)handleGetURLEvent:(NSAppleEventDescriptor*)event
           withReplyEvent:(NSAppleEventDescriptor*)replyEvent {
  NSString* url = [event paramDescriptorForKeyword:keyDirectObject].stringValue;
  if (url == nil) return;
  // The deep-link notification carries a JSON array of URL strings.
  const std::string payload = nlohmann::json::array({tavelle::mac::to_std(url)}).dump();
  if (_setUp)
    tavelle::handle_sign_in_callback(*_app, payload);
  else
    _waitingLinks.push_back(payload);
}

- (BOOL)applicationShouldHandleReopen:(NSApplication*)sender hasVisibleWindows:(BOOL)flag {
  tavelle::handle_run_event(*_app, tavelle::RunEvent::reopen);
  // The main window has been shown already; AppKit has nothing left to do.
  return NO;
}

- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender {
  return NO;
}

- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
  tavelle::handle_run_event(*_app, tavelle::RunEvent::exit_requested);
  return NSTerminateNow;
}

- (void)applicationWillTerminate:(NSNotification*)notification {
  tavelle::handle_run_event(*_app, tavelle::RunEvent::exit);
  _store->save();
}

- (BOOL)applicationSupportsSecureRestorableState:(NSApplication*)app {
  return YES;
}

@end

NS_ASSUME_NONNULL_END
