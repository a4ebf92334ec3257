// The menu bar model rendered as the application's main menu.
#pragma once

#import <AppKit/AppKit.h>

#include "app/menu.hpp"
#include "core/app.hpp"

NS_ASSUME_NONNULL_BEGIN

// The target of the model's own items: hands the chosen item's id to the application.
@interface TVMenuTarget : NSObject
- (instancetype)initWithApp:(tavelle::App&)app NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
- (void)performCommand:(NSMenuItem*)sender;
@end

namespace tavelle::mac {

// Makes `bar` the main menu. Menu items hold their targets weakly, so the caller keeps
// `target` alive for as long as the menu is shown.
void install_menu_bar(const MenuBar& bar, TVMenuTarget* target);

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
