/*
 * Builds the application's GTK menu bar and the actions behind it from the menu model.
 * install_menu_bar adds app-wide about and quit actions and binds keys for the standard entries.
 * It also turns each model item into a numbered app action that carries the item's id. Standard
 * items point at win.* actions, which exist for a window only once install_window_commands has
 * added them to it. Separators split each submenu into GMenu sections through SubmenuBuilder.
 */
#include "shells/gtk/menu_bar.hpp"

#include <array>
#include <optional>
#include <string>

#include "app/application.hpp"
#include "config/identity.hpp"
#include "shells/gtk/accelerator.hpp"
#include "shells/gtk/glib_ptr.hpp"
#include "shells/gtk/web_window.hpp"

namespace tavelle::gtk_shell {
namespace {

constexpr const char* menu_id_key = "tavelle-menu-id";

// How a standard item looks in GTK: its action, text and keys. Items the desktop has no
// counterpart for (Services, Hide, Hide Others) have no entry and are left out.
struct StandardEntry {
  StandardItem item;
  const char* action;
  const char* text;  // null: the About text, which names the product
  const char* keys;  // null: none
};
// The prefix of each action names its map: app.* actions come from install_menu_bar, win.* ones
// from install_window_commands under the name after "win.".
constexpr std::array<StandardEntry, 12> standard_entries = {{
    {StandardItem::about, "app.about", nullptr, nullptr},
    {StandardItem::quit, "app.quit", "Quit", "<Primary>q"},
    {StandardItem::close_window, "win.close-window", "Close Window", "<Primary>w"},
    {StandardItem::undo, "win.undo", "Undo", "<Primary>z"},
    {StandardItem::redo, "win.redo", "Redo", "<Primary><Shift>z"},
    {StandardItem::cut, "win.cut", "Cut", "<Primary>x"},
    {StandardItem::copy, "win.copy", "Copy", "<Primary>c"},
    {StandardItem::paste, "win.paste", "Paste", "<Primary>v"},
    {StandardItem::select_all, "win.select-all", "Select All", "<Primary>a"},
    {StandardItem::toggle_full_screen, "win.toggle-full-screen", "Full Screen", "F11"},
    {StandardItem::minimize, "win.minimize", "Minimize", "<Primary>m"},
    {StandardItem::zoom, "win.zoom", "Zoom", nullptr},
}};

// A linear search; items without an entry give null, and install_menu_bar then skips them.
const StandardEntry* standard_entry(StandardItem item) {
  for (const auto& entry : standard_entries) {
    if (entry.item == item) return &entry;
  }
  return nullptr;
}

void set_keys(GtkApplication* application, const char* action, const char* keys) {
  // GTK takes a null-terminated list, so each action gets one binding; each call replaces the keys
  // the action had before.
  const char* list[] = {keys, nullptr};
  gtk_application_set_accels_for_action(application, action, list);
}

// Menu texts are read with mnemonics; the model's texts are meant literally.
std::string literal_text(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // Underscores are doubled so GTK shows them instead of underlining the next letter: "Save_As"
    // becomes "Save__As".
    if (c == '_') escaped += '_';
    escaped += c;
  }
  return escaped;
}

// A submenu whose separators become GTK's sections.
class SubmenuBuilder {
 public:
  SubmenuBuilder() : menu_(g_menu_new()), section_(g_menu_new()) {}
  void add(const char* text, const char* action) { g_menu_append(section_.get(), text, action); }
  void separate() {
    // An empty section is never appended, so leading, trailing or repeated separators add nothing.
    if (g_menu_model_get_n_items(G_MENU_MODEL(section_.get())) == 0) return;
    g_menu_append_section(menu_.get(), nullptr, G_MENU_MODEL(section_.get()));
    // The appended section is held by the menu, so the reset only drops this builder's own
    // reference.
    section_.reset(g_menu_new());
  }
  GObjectPtr<GMenu> finish() {
    // finish is meant to run once: menu_ is moved out, and the builder has no menu afterwards.
    separate();
    return std::move(menu_);
  }

 private:
  GObjectPtr<GMenu> menu_;
  GObjectPtr<GMenu> section_;
};

void on_item(GSimpleAction* action, GVariant*, gpointer app) {
  // The id is read from the action at activation; it belongs to the action and is freed with it.
  const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(action), menu_id_key));
  if (id != nullptr) handle_menu_event(*static_cast<App*>(app), id);
}

void on_about(GSimpleAction*, GVariant*, gpointer application) {
  GtkWindow* parent = gtk_application_get_active_window(GTK_APPLICATION(application));
  // A hidden active window is not used as the parent, so the dialog is not tied to a window that
  // cannot be seen.
  if (parent != nullptr && !gtk_widget_get_visible(GTK_WIDGET(parent))) parent = nullptr;
  const std::string name(config::product_name);
  const std::string version(config::version);
  // Without a logo of its own the dialog shows the default window icon.
  gtk_show_about_dialog(parent, "program-name", name.c_str(), "version", version.c_str(), nullptr);
}

void on_quit(GSimpleAction*, GVariant*, gpointer app) {
  // The exit request reaches the application before GApplication quits, and quitting then leads to
  // the shutdown handler that saves the window states.
  handle_run_event(*static_cast<App*>(app), RunEvent::exit_requested);
  g_application_quit(g_application_get_default());
}

void add_action(GActionMap* map, const char* name, GCallback activate, gpointer data,
                bool enabled = true) {
  // The map takes its own reference, so this scope's reference is dropped on return and the action
  // lives as long as the map.
  GObjectPtr<GSimpleAction> action(g_simple_action_new(name, nullptr));
  g_simple_action_set_enabled(action.get(), enabled);
  g_signal_connect(action.get(), "activate", activate, data);
  g_action_map_add_action(map, G_ACTION(action.get()));
}

// The user data is the GtkWebWindow that install_window_commands passed, so each window's actions
// act only on that window.
GtkWebWindow& window_of(gpointer window) {
  return *static_cast<GtkWebWindow*>(window);
}
void on_close_window(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).request_close();
}
void on_undo(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).edit(WEBKIT_EDITING_COMMAND_UNDO);
}
void on_redo(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).edit(WEBKIT_EDITING_COMMAND_REDO);
}
void on_cut(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).edit(WEBKIT_EDITING_COMMAND_CUT);
}
void on_copy(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).edit(WEBKIT_EDITING_COMMAND_COPY);
}
void on_paste(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).edit(WEBKIT_EDITING_COMMAND_PASTE);
}
void on_select_all(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).edit(WEBKIT_EDITING_COMMAND_SELECT_ALL);
}
void on_full_screen(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).toggle_full_screen();
}
void on_minimize(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).minimize();
}
void on_zoom(GSimpleAction*, GVariant*, gpointer w) {
  window_of(w).toggle_maximized();
}

struct WindowCommand {
  const char* name;
  void (*run)(GSimpleAction*, GVariant*, gpointer);
};
// The names must equal the win.* actions of standard_entries without the prefix, or those menu
// entries find no action in the window.
constexpr std::array<WindowCommand, 10> window_commands = {{
    {"close-window", on_close_window},
    {"undo", on_undo},
    {"redo", on_redo},
    {"cut", on_cut},
    {"copy", on_copy},
    {"paste", on_paste},
    {"select-all", on_select_all},
    {"toggle-full-screen", on_full_screen},
    {"minimize", on_minimize},
    {"zoom", on_zoom},
}};

}  // namespace

void install_menu_bar(GtkApplication* application, App& app, const MenuBar& bar) {
  auto* actions = G_ACTION_MAP(application);
  // About gets the GtkApplication, to find a parent window; quit gets the App, to send the exit
  // request.
  add_action(actions, "about", G_CALLBACK(on_about), application);
  add_action(actions, "quit", G_CALLBACK(on_quit), &app);
  // Keys are bound for every standard entry that has them, also for those the model's menu does
  // not show.
  for (const auto& entry : standard_entries) {
    if (entry.keys != nullptr) set_keys(application, entry.action, entry.keys);
  }

  GObjectPtr<GMenu> menu_bar(g_menu_new());
  // The counter runs across all submenus so action names stay unique: after three items in the
  // first submenu, the second submenu starts at item-3.
  int item_count = 0;
  for (const Submenu& submenu : bar.submenus) {
    SubmenuBuilder builder;
    for (const MenuEntry& entry : submenu.entries) {
      if (std::holds_alternative<Separator>(entry)) {
        builder.separate();
      } else if (const auto* standard = std::get_if<StandardItem>(&entry)) {
        const StandardEntry* shown = standard_entry(*standard);
        if (shown == nullptr) continue;
        const std::string text = shown->text != nullptr
                                     ? std::string(shown->text)
                                     : "About " + literal_text(config::product_name);
        builder.add(text.c_str(), shown->action);
      } else {
        const auto& item = std::get<MenuItem>(entry);
        // The model's own items: one action each, which carries the item's id.
        const std::string name = "item-" + std::to_string(item_count++);
        const std::string detailed = "app." + name;
        GObjectPtr<GSimpleAction> action(g_simple_action_new(name.c_str(), nullptr));
        // The id is copied into the action, so the model's strings need not outlive the menu.
        g_object_set_data_full(G_OBJECT(action.get()), menu_id_key, g_strdup(item.id.c_str()),
                               g_free);
        // An item in a disabled submenu is disabled too, whatever its own flag says.
        g_simple_action_set_enabled(action.get(), item.enabled && submenu.enabled);
        g_signal_connect(action.get(), "activate", G_CALLBACK(on_item), &app);
        g_action_map_add_action(actions, G_ACTION(action.get()));
        // An accelerator that does not parse, or that GTK has no key for, leaves the item in the
        // menu without keys.
        const auto parsed = parse_accelerator(item.accelerator);
        const auto keys = parsed ? gtk_accelerator(*parsed) : std::nullopt;
        if (keys) set_keys(application, detailed.c_str(), keys->c_str());
        builder.add(literal_text(item.text).c_str(), detailed.c_str());
      }
    }
    GObjectPtr<GMenu> built = builder.finish();
    // The bar holds the submenu, so built can be released at the end of each loop pass.
    g_menu_append_submenu(menu_bar.get(), literal_text(submenu.title).c_str(),
                          G_MENU_MODEL(built.get()));
  }
  gtk_application_set_menubar(application, G_MENU_MODEL(menu_bar.get()));
}

void install_window_commands(GtkWebWindow& window) {
  // The actions keep a raw pointer to the window; GtkPlatform keeps every window until the process
  // ends, also once it is closed.
  auto* actions = G_ACTION_MAP(window.native_window());
  for (const auto& command : window_commands) {
    add_action(actions, command.name, G_CALLBACK(command.run), &window);
  }
}

}  // namespace tavelle::gtk_shell
