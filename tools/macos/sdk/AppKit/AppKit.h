// AppKit, as far as the macOS shell uses it. Written from Apple's documentation: each
// declaration keeps the documented signature, availability and nullability.
#pragma once

#include <Foundation/Foundation.h>

#if defined(__cplusplus)
// Under C++ the name gets C linkage, so a C++ file and a C or Objective-C file refer to the same
// symbol; default visibility keeps it exported even when the build hides symbols by default.
#define APPKIT_EXTERN extern "C" __attribute__((visibility("default")))
#else
// The C and Objective-C form keeps the same default visibility without the linkage block.
#define APPKIT_EXTERN extern __attribute__((visibility("default")))
#endif

// Until NS_ASSUME_NONNULL_END, any pointer not marked nullable is a promise that it is never nil,
// so clang warns when nil flows into one.
NS_ASSUME_NONNULL_BEGIN

@class NSMenu, NSWindow;

// --- NSResponder, NSView

@interface NSResponder : NSObject
@end

@interface NSView : NSResponder
- (instancetype)initWithFrame:(NSRect)frameRect NS_DESIGNATED_INITIALIZER;
// The rectangle is in the superview's coordinate system, not the window's or the screen's.
@property NSRect frame;
@end

// The text system's standard editing actions, which menu items send to the first responder.
@interface NSText : NSView
- (void)cut:(nullable id)sender;
- (void)copy:(nullable id)sender;
- (void)paste:(nullable id)sender;
- (void)selectAll:(nullable id)sender;
// Menu items with a nil target send these selectors up the responder chain, so whichever text view
// has focus handles cut, copy, paste and select-all.
@end

// --- NSControl, NSTextField, NSButton

@interface NSControl : NSView
@property(copy) NSString* stringValue;
// The copy attribute means the setter keeps its own copy, so later changes to a mutable string
// that was passed in do not show in the control.
@end

@interface NSTextField : NSControl
+ (instancetype)textFieldWithString:(NSString*)stringValue API_AVAILABLE(macos(10.12));
@end

@interface NSButton : NSControl
@end

// --- NSEvent: modifier flags and the function-key characters

typedef NSUInteger NSEventModifierFlags;
// Each modifier is its own bit, so masks combine with |; Shift with Command is (1 << 17) | (1 <<
// 20), which is 0x120000.
enum : NSEventModifierFlags {
  NSEventModifierFlagShift API_AVAILABLE(macos(10.12)) = 1 << 17,
  NSEventModifierFlagControl API_AVAILABLE(macos(10.12)) = 1 << 18,
  NSEventModifierFlagOption API_AVAILABLE(macos(10.12)) = 1 << 19,
  NSEventModifierFlagCommand API_AVAILABLE(macos(10.12)) = 1 << 20,
};

// These characters lie in Unicode's private-use area, so they never clash with typed text; a key
// equivalent names such a key as a one-character string holding the value.
enum {
  NSUpArrowFunctionKey = 0xF700,
  NSDownArrowFunctionKey = 0xF701,
  NSLeftArrowFunctionKey = 0xF702,
  NSRightArrowFunctionKey = 0xF703,
  NSF1FunctionKey = 0xF704,
  NSInsertFunctionKey = 0xF727,
  NSDeleteFunctionKey = 0xF728,
  NSHomeFunctionKey = 0xF729,
  NSEndFunctionKey = 0xF72B,
  NSPageUpFunctionKey = 0xF72C,
  NSPageDownFunctionKey = 0xF72D,
};

// --- NSMenu, NSMenuItem

@interface NSMenuItem : NSObject <NSCopying>
+ (NSMenuItem*)separatorItem;
- (instancetype)initWithTitle:(NSString*)string
                       action:(nullable SEL)selector
                keyEquivalent:(NSString*)charCode NS_DESIGNATED_INITIALIZER;
// Weak: the item does not keep its target alive, and a nil target sends the action up the
// responder chain instead.
@property(nullable, weak) id target;
@property(nullable) SEL action;
@property(copy) NSString* keyEquivalent;
// Bits from NSEventModifierFlags above; together with keyEquivalent this gives the full shortcut.
@property NSEventModifierFlags keyEquivalentModifierMask;
@property(getter=isEnabled) BOOL enabled;
@property(nullable, strong) NSMenu* submenu;
// Any object the caller wants to carry with the item; the item holds a strong reference to it.
@property(nullable, strong) id representedObject;
@end

@interface NSMenu : NSObject <NSCopying>
- (instancetype)initWithTitle:(NSString*)title NS_DESIGNATED_INITIALIZER;
@property(copy) NSString* title;
// When YES, the menu works out each item's enabled state from its target or the responder chain,
// and the enabled property set by hand is overridden.
@property BOOL autoenablesItems;
- (void)addItem:(NSMenuItem*)newItem;
@end

// --- NSScreen

@interface NSScreen : NSObject
@property(class, readonly, copy) NSArray<NSScreen*>* screens;
@property(readonly) NSRect frame;
// Unlike frame, this excludes the menu bar and the Dock, so it is the area a window can fill
// without being covered.
@property(readonly) NSRect visibleFrame;
@end

// --- NSWindow

typedef NSUInteger NSWindowStyleMask;
// Borderless is zero, so a test such as mask & NSWindowStyleMaskBorderless is always false;
// compare the whole mask for equality instead. Titled, Closable, Miniaturizable and Resizable
// together make 0xF.
enum : NSWindowStyleMask {
  NSWindowStyleMaskBorderless = 0,
  NSWindowStyleMaskTitled = 1 << 0,
  NSWindowStyleMaskClosable = 1 << 1,
  NSWindowStyleMaskMiniaturizable = 1 << 2,
  NSWindowStyleMaskResizable = 1 << 3,
  NSWindowStyleMaskFullScreen API_AVAILABLE(macos(10.7)) = 1 << 14,
};

typedef NS_ENUM(NSUInteger, NSBackingStoreType) {
  NSBackingStoreRetained = 0,
  NSBackingStoreNonretained = 1,
  NSBackingStoreBuffered = 2,
};

// Every method is optional, so the window sends each one only if the delegate responds to it;
// returning NO from windowShouldClose: stops the close.
@protocol NSWindowDelegate <NSObject>
@optional
- (BOOL)windowShouldClose:(NSWindow*)sender;
- (void)windowDidResize:(NSNotification*)notification;
- (void)windowDidMove:(NSNotification*)notification;
- (void)windowDidExitFullScreen:(NSNotification*)notification API_AVAILABLE(macos(10.7));
@end

@interface NSWindow : NSResponder
- (instancetype)initWithContentRect:(NSRect)contentRect
                          styleMask:(NSWindowStyleMask)style
                            backing:(NSBackingStoreType)backingStoreType
                              defer:(BOOL)flag NS_DESIGNATED_INITIALIZER;
@property(copy) NSString* title;
@property NSWindowStyleMask styleMask;
// Weak: the window does not keep its delegate alive, so whoever creates the delegate must hold on
// to it.
@property(nullable, weak) id<NSWindowDelegate> delegate;
@property(nullable, strong) __kindof NSView* contentView;
@property NSSize contentMinSize;
// Read-only here; the window is moved or resized through setFrame:display:.
@property(readonly) NSRect frame;
// When YES the window releases itself when closed, on top of whatever references its owner holds.
@property(getter=isReleasedWhenClosed) BOOL releasedWhenClosed;
@property(getter=isVisible, readonly) BOOL visible;
@property(getter=isZoomed, readonly) BOOL zoomed;
@property(getter=isMiniaturized, readonly) BOOL miniaturized;
- (NSRect)frameRectForContentRect:(NSRect)contentRect;
- (NSRect)contentRectForFrameRect:(NSRect)frameRect;
- (void)setFrame:(NSRect)frameRect display:(BOOL)flag;
- (void)center;
- (void)makeKeyAndOrderFront:(nullable id)sender;
- (void)orderFront:(nullable id)sender;
- (void)orderOut:(nullable id)sender;
- (void)zoom:(nullable id)sender;
- (void)deminiaturize:(nullable id)sender;
- (void)performClose:(nullable id)sender;
- (void)performMiniaturize:(nullable id)sender;
- (void)performZoom:(nullable id)sender;
- (void)toggleFullScreen:(nullable id)sender API_AVAILABLE(macos(10.7));
// Weak: the view must be kept alive by the view hierarchy.
@property(nullable, weak) NSView* initialFirstResponder;
@end

// --- Modal answers, alerts and the open panel

typedef NSInteger NSModalResponse;
// Open and save panels answer with Cancel or OK.
static const NSModalResponse NSModalResponseCancel API_AVAILABLE(macos(10.9)) = 0;
static const NSModalResponse NSModalResponseOK API_AVAILABLE(macos(10.9)) = 1;
// An alert answers with this value plus the index of the button in the order buttons were added:
// the second button gives 1001.
static const NSModalResponse NSAlertFirstButtonReturn = 1000;

@interface NSAlert : NSObject
@property(copy) NSString* messageText;
@property(copy) NSString* informativeText;
@property(nullable, strong) NSView* accessoryView;
// Read-only: the alert builds its own window, which a caller may inspect but not replace.
@property(readonly, strong) NSWindow* window;
- (NSButton*)addButtonWithTitle:(NSString*)title;
- (NSModalResponse)runModal;
- (void)beginSheetModalForWindow:(NSWindow*)sheetWindow
               completionHandler:(void (^_Nullable)(NSModalResponse returnCode))handler
    API_AVAILABLE(macos(10.9));
// beginSheetModalForWindow:completionHandler: returns at once; the answer reaches only the
// handler, which here may be nil.
@end

@interface NSPanel : NSWindow
@end

@interface NSSavePanel : NSPanel
- (NSModalResponse)runModal;
- (void)beginSheetModalForWindow:(NSWindow*)window
               completionHandler:(void (^)(NSModalResponse result))handler
    API_AVAILABLE(macos(10.6));
@end

@interface NSOpenPanel : NSSavePanel
+ (NSOpenPanel*)openPanel;
// Holds the chosen items after the panel answers NSModalResponseOK; more than one only when
// allowsMultipleSelection is YES.
@property(readonly, copy) NSArray<NSURL*>* URLs;
@property BOOL canChooseFiles;
@property BOOL canChooseDirectories;
@property BOOL allowsMultipleSelection;
@end

// --- NSApplication

typedef NS_ENUM(NSInteger, NSApplicationActivationPolicy) {
  // Regular shows the app in the Dock with a menu bar, Accessory keeps it out of the Dock, and
  // Prohibited keeps it from any user interface.
  NSApplicationActivationPolicyRegular,
  NSApplicationActivationPolicyAccessory,
  NSApplicationActivationPolicyProhibited,
};

typedef NS_ENUM(NSUInteger, NSApplicationTerminateReply) {
  // The answer to applicationShouldTerminate:; Later leaves the decision open so the app can
  // finish work before it quits or stays.
  NSTerminateCancel = 0,
  NSTerminateNow = 1,
  NSTerminateLater = 2,
};

// Declared ahead so the delegate protocol below can name the class before its interface.
@class NSApplication;

@protocol NSApplicationDelegate <NSObject>
@optional
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender;
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender;
- (BOOL)applicationShouldHandleReopen:(NSApplication*)sender hasVisibleWindows:(BOOL)flag;
- (BOOL)applicationSupportsSecureRestorableState:(NSApplication*)app API_AVAILABLE(macos(12.0));
- (void)applicationWillFinishLaunching:(NSNotification*)notification;
- (void)applicationDidFinishLaunching:(NSNotification*)notification;
- (void)applicationWillTerminate:(NSNotification*)notification;
@end

@interface NSApplication : NSResponder
@property(class, readonly, strong) __kindof NSApplication* sharedApplication;
// Weak: the application does not keep its delegate alive.
@property(nullable, weak) id<NSApplicationDelegate> delegate;
// Strong: setting a menu here keeps it alive for as long as it stays the main menu.
@property(nullable, strong) NSMenu* mainMenu;
@property(nullable, strong) NSMenu* servicesMenu;
@property(nullable, strong) NSMenu* windowsMenu;
@property(nullable, strong) NSMenu* helpMenu API_AVAILABLE(macos(10.6));
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy
    API_AVAILABLE(macos(10.6));
- (void)run;
- (void)terminate:(nullable id)sender;
- (void)hide:(nullable id)sender;
- (void)hideOtherApplications:(nullable id)sender;
- (void)orderFrontStandardAboutPanel:(nullable id)sender;
- (void)activate API_AVAILABLE(macos(14.0));
- (void)activateIgnoringOtherApps:(BOOL)ignoreOtherApps
    API_DEPRECATED("Use -activate and -yieldActivationToApplication: instead", macos(10.0, 27.0));
@end

APPKIT_EXTERN __kindof NSApplication* _Null_unspecified NSApp;

// --- NSWorkspace

@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace;
- (BOOL)openURL:(NSURL*)url;
- (void)activateFileViewerSelectingURLs:(NSArray<NSURL*>*)fileURLs API_AVAILABLE(macos(10.6));
@end

NS_ASSUME_NONNULL_END
