// The GTK renderer of the application's menu model.
#pragma once

#include <gtk/gtk.h>

#include "app/menu.hpp"
#include "core/app.hpp"

namespace tavelle::gtk_shell {

class GtkWebWindow;

// Makes `bar` the application's menu bar: the standard items as GTK actions, the model's own
// items as actions that hand their id to handle_menu_event, each with its keys.
void install_menu_bar(GtkApplication* application, App& app, const MenuBar& bar);

// The standard items that act on one window (close, editing, full screen, minimise, zoom).
void install_window_commands(GtkWebWindow& window);

}  // namespace tavelle::gtk_shell
