#include "shells/macos/page_panels.hpp"

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

NS_ASSUME_NONNULL_BEGIN

namespace tavelle::mac {

namespace {

// The window to hang a sheet on. A hidden window would hold its sheet back until it is
// shown again, and the page with it.
NSWindow* _Nullable sheet_window(NSWindow* _Nullable window) {
  return window != nil && window.isVisible ? window : nil;
}

void present(NSAlert* alert, NSWindow* _Nullable window, void (^done)(NSModalResponse)) {
  if (NSWindow* sheet = sheet_window(window))
    [alert beginSheetModalForWindow:sheet completionHandler:done];
  else
    done([alert runModal]);
}

NSAlert* alert_with(NSString* message, BOOL cancellable) {
  NSAlert* alert = [[NSAlert alloc] init];
  alert.messageText = message;
  [alert addButtonWithTitle:@"OK"];
  if (cancellable) [alert addButtonWithTitle:@"Cancel"];
  return alert;
}

}  // namespace

void show_alert(NSWindow* _Nullable window, NSString* message, void (^done)(void)) {
  present(alert_with(message, NO), window, ^(NSModalResponse) {
    done();
  });
}

void show_confirm(NSWindow* _Nullable window, NSString* message, void (^done)(BOOL confirmed)) {
  present(alert_with(message, YES), window, ^(NSModalResponse response) {
    done(response == NSAlertFirstButtonReturn);
  });
}

void show_prompt(NSWindow* _Nullable window, NSString* prompt, NSString* _Nullable initial,
                 void (^done)(NSString* _Nullable text)) {
  NSAlert* alert = alert_with(prompt, YES);
  NSString* text = initial;
  NSTextField* field = [NSTextField textFieldWithString:text != nil ? text : @""];
  field.frame = NSMakeRect(0, 0, 300, 24);
  alert.accessoryView = field;
  alert.window.initialFirstResponder = field;
  present(alert, window, ^(NSModalResponse response) {
    done(response == NSAlertFirstButtonReturn ? field.stringValue : nil);
  });
}

void choose_files(NSWindow* _Nullable window, BOOL multiple, BOOL directories,
                  void (^done)(NSArray<NSURL*>* _Nullable files)) {
  NSOpenPanel* panel = [NSOpenPanel openPanel];
  panel.allowsMultipleSelection = multiple;
  panel.canChooseDirectories = directories;
  panel.canChooseFiles = YES;
  void (^answer)(NSModalResponse) = ^(NSModalResponse response) {
    done(response == NSModalResponseOK ? panel.URLs : nil);
  };
  if (NSWindow* sheet = sheet_window(window))
    [panel beginSheetModalForWindow:sheet completionHandler:answer];
  else
    answer([panel runModal]);
}

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
