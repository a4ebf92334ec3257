/*
 * Keeps saved window states, keyed by window label, in a file under the user's data folder; the
 * file is read on first use and written out whole on each save.
 */
#include "shells/gtk/window_state_store.hpp"

#include <glib.h>

#include <string>

#include "config/identity.hpp"
#include "shells/gtk/web_window.hpp"

namespace tavelle::gtk_shell {

WindowStateStore::WindowStateStore()
    : file_(std::filesystem::path(g_get_user_data_dir()) / std::string(config::identifier) /
            std::string(window_state_file_name)) {}

WindowStates& WindowStateStore::states() {
  // Read once, at the first restore or save; later calls use the cached map.
  if (!states_) states_ = read_window_states(file_);
  return *states_;
}

std::optional<WindowState> WindowStateStore::restore(GtkWebWindow& window) {
  const auto found = states().find(window.label());
  if (found == states().end()) return std::nullopt;
  window.apply_saved_state(found->second);
  return found->second;
}

void WindowStateStore::save(std::span<GtkWebWindow* const> windows) {
  WindowStates& saved = states();
  // Labels not among these windows keep their earlier entries; when two windows share a label, the
  // later one in the span wins.
  for (GtkWebWindow* window : windows) saved[window->label()] = window->current_state();
  // Nothing is reported after start-up: an unwritable file only loses this run's state.
  (void)write_window_states(file_, saved);
}

}  // namespace tavelle::gtk_shell
