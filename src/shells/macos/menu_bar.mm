#include "shells/macos/menu_bar.hpp"

#if !__has_feature(objc_arc)
#error "The macOS shell is built with ARC (-fobjc-arc)"
#endif

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>

#include "shells/macos/ns_string.hpp"

NS_ASSUME_NONNULL_BEGIN

// AppKit's windows and text views answer these actions through the responder chain, but
// no AppKit header declares them.
@protocol TVUndoActions
- (void)undo:(nullable id)sender;
- (void)redo:(nullable id)sender;
@end

@implementation TVMenuTarget {
  tavelle::App* _app;
}

- (instancetype)initWithApp:(tavelle::App&)app {
  self = [super init];
  if (self != nil) _app = &app;
  return self;
}

- (void)performCommand:(NSMenuItem*)sender {
  id command = sender.representedObject;
  if ([command isKindOfClass:[NSString class]])
    tavelle::handle_menu_event(*_app, tavelle::mac::to_std(static_cast<NSString*>(command)));
}

@end

namespace tavelle::mac {

namespace {

constexpr NSEventModifierFlags command_key = NSEventModifierFlagCommand;

// A predefined item as macOS presents it: its text, its action for the responder chain,
// and its key equivalent.
struct StandardLook {
  NSString* title;
  SEL _Nullable action;
  NSString* key;
  NSEventModifierFlags modifiers;
};

StandardLook standard(NSString* title, SEL _Nullable action, NSString* key,
                      NSEventModifierFlags modifiers) {
  return StandardLook{title, action, key, modifiers};
}

StandardLook standard_look(StandardItem item, NSString* product) {
  constexpr NSEventModifierFlags none = 0;
  switch (item) {
    case StandardItem::about:
      return standard([@"About " stringByAppendingString:product],
                      @selector(orderFrontStandardAboutPanel:), @"", none);
    case StandardItem::services:
      return standard(@"Services", nil, @"", none);
    case StandardItem::hide:
      return standard([@"Hide " stringByAppendingString:product], @selector(hide:), @"h",
                      command_key);
    case StandardItem::hide_others:
      return standard(@"Hide Others", @selector(hideOtherApplications:), @"h",
                      command_key | NSEventModifierFlagOption);
    case StandardItem::quit:
      return standard([@"Quit " stringByAppendingString:product], @selector(terminate:), @"q",
                      command_key);
    case StandardItem::close_window:
      return standard(@"Close Window", @selector(performClose:), @"w", command_key);
    case StandardItem::undo:
      return standard(@"Undo", @selector(undo:), @"z", command_key);
    case StandardItem::redo:
      return standard(@"Redo", @selector(redo:), @"z", command_key | NSEventModifierFlagShift);
    case StandardItem::cut:
      return standard(@"Cut", @selector(cut:), @"x", command_key);
    case StandardItem::copy:
      return standard(@"Copy", @selector(copy:), @"c", command_key);
    case StandardItem::paste:
      return standard(@"Paste", @selector(paste:), @"v", command_key);
    case StandardItem::select_all:
      return standard(@"Select All", @selector(selectAll:), @"a", command_key);
    case StandardItem::toggle_full_screen:
      return standard(@"Enter Full Screen", @selector(toggleFullScreen:), @"f",
                      command_key | NSEventModifierFlagControl);
    case StandardItem::minimize:
      return standard(@"Minimize", @selector(performMiniaturize:), @"m", command_key);
    case StandardItem::zoom:
      return standard(@"Zoom", @selector(performZoom:), @"", none);
  }
  return standard(@"", nil, @"", none);
}

// Named keys of the accelerator syntax and the characters AppKit matches them by.
struct NamedKey {
  std::string_view name;
  unichar character;
};
constexpr std::array<NamedKey, 16> named_keys{{
    {"enter", '\r'},
    {"tab", '\t'},
    {"space", ' '},
    {"plus", '+'},
    {"backspace", 0x08},
    {"escape", 0x1b},
    {"delete", NSDeleteFunctionKey},
    {"insert", NSInsertFunctionKey},
    {"home", NSHomeFunctionKey},
    {"end", NSEndFunctionKey},
    {"pageup", NSPageUpFunctionKey},
    {"pagedown", NSPageDownFunctionKey},
    {"up", NSUpArrowFunctionKey},
    {"down", NSDownArrowFunctionKey},
    {"left", NSLeftArrowFunctionKey},
    {"right", NSRightArrowFunctionKey},
}};

NSString* character_string(unichar character) {
  return [NSString stringWithCharacters:&character length:1];
}

// The key equivalent of a parsed key, or nil when AppKit has none for it.
NSString* _Nullable key_equivalent(const std::string& key) {
  if (key.size() == 1) return to_ns(key);
  for (const NamedKey& named : named_keys)
    if (named.name == key) return character_string(named.character);
  // "f1" to "f24": the function keys follow each other from F1.
  if (key.size() >= 2 && key.size() <= 3 && key.front() == 'f') {
    int number = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data() + 1, end, number);
    if (error == std::errc() && stop == end && number >= 1 && number <= 35)
      return character_string(static_cast<unichar>(NSF1FunctionKey + number - 1));
  }
  return nil;
}

NSEventModifierFlags modifiers(const Accelerator& accelerator) {
  NSEventModifierFlags flags = 0;
  if (accelerator.primary || accelerator.super) flags |= NSEventModifierFlagCommand;
  if (accelerator.control) flags |= NSEventModifierFlagControl;
  if (accelerator.shift) flags |= NSEventModifierFlagShift;
  if (accelerator.alt) flags |= NSEventModifierFlagOption;
  return flags;
}

NSMenuItem* render(const MenuItem& model, TVMenuTarget* target) {
  NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:to_ns(model.text)
                                                action:@selector(performCommand:)
                                         keyEquivalent:@""];
  item.target = target;
  item.representedObject = to_ns(model.id);
  item.enabled = model.enabled;
  // An accelerator that does not parse leaves the item without a key, as the model says.
  if (const auto accelerator = parse_accelerator(model.accelerator)) {
    if (NSString* key = key_equivalent(accelerator->key)) {
      item.keyEquivalent = key;
      item.keyEquivalentModifierMask = modifiers(*accelerator);
    }
  }
  return item;
}

NSMenuItem* render(StandardItem standard, NSString* product) {
  const StandardLook look = standard_look(standard, product);
  // A nil target sends the action along the responder chain: the first responder for the
  // edit commands, so they work inside the page, and the window or application for others.
  NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:look.title
                                                action:look.action
                                         keyEquivalent:look.key];
  item.keyEquivalentModifierMask = look.modifiers;
  if (standard == StandardItem::services) {
    NSMenu* services = [[NSMenu alloc] initWithTitle:look.title];
    item.submenu = services;
    NSApp.servicesMenu = services;
  }
  return item;
}

// AppKit fills these menus itself once it knows them.
void register_role(MenuRole role, NSMenu* menu) {
  switch (role) {
    case MenuRole::window:
      NSApp.windowsMenu = menu;
      break;
    case MenuRole::help:
      NSApp.helpMenu = menu;
      break;
    default:
      break;
  }
}

bool holds_own_items(const Submenu& submenu) {
  for (const MenuEntry& entry : submenu.entries)
    if (std::holds_alternative<MenuItem>(entry)) return true;
  return false;
}

}  // namespace

void install_menu_bar(const MenuBar& bar, TVMenuTarget* target) {
  // The predefined items name the application as its own submenu is titled.
  NSString* product = @"";
  for (const Submenu& submenu : bar.submenus)
    if (submenu.role == MenuRole::app) product = to_ns(submenu.title);

  NSMenu* main_menu = [[NSMenu alloc] initWithTitle:@""];
  for (const Submenu& submenu : bar.submenus) {
    NSMenu* menu = [[NSMenu alloc] initWithTitle:to_ns(submenu.title)];
    // The model's own items carry their enabled state; AppKit's validation would replace it.
    menu.autoenablesItems = !holds_own_items(submenu);
    for (const MenuEntry& entry : submenu.entries) {
      NSMenuItem* item = std::visit(
          [&](const auto& value) -> NSMenuItem* {
            using Entry = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Entry, MenuItem>)
              return render(value, target);
            else if constexpr (std::is_same_v<Entry, StandardItem>)
              return render(value, product);
            else
              return [NSMenuItem separatorItem];
          },
          entry);
      [menu addItem:item];
    }
    NSMenuItem* holder = [[NSMenuItem alloc] initWithTitle:menu.title action:nil keyEquivalent:@""];
    holder.submenu = menu;
    holder.enabled = submenu.enabled;
    [main_menu addItem:holder];
    register_role(submenu.role, menu);
  }
  NSApp.mainMenu = main_menu;
}

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
