// The panels a page may ask for: its alert, confirm and prompt dialogs and the file chooser
// of a file input. Without them WKWebView answers every such request with nothing.
#pragma once

#import <AppKit/AppKit.h>

NS_ASSUME_NONNULL_BEGIN

namespace tavelle::mac {

// Each shows as a sheet of `window` when the window is on screen, else on its own, and
// calls `done` with the user's answer.
void show_alert(NSWindow* _Nullable window, NSString* message, void (^done)(void));
void show_confirm(NSWindow* _Nullable window, NSString* message, void (^done)(BOOL confirmed));
void show_prompt(NSWindow* _Nullable window, NSString* prompt, NSString* _Nullable initial,
                 void (^done)(NSString* _Nullable text));
void choose_files(NSWindow* _Nullable window, BOOL multiple, BOOL directories,
                  void (^done)(NSArray<NSURL*>* _Nullable files));

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
