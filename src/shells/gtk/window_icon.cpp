/*
 * Sets the default icon of windows from PNG bytes linked into the executable, falling back to the
 * themed icon named by the application identifier.
 */
#include "shells/gtk/window_icon.hpp"

#include <gtk/gtk.h>

#include <cstddef>
#include <string>

#include "config/identity.hpp"
#include "shells/gtk/glib_ptr.hpp"

namespace tavelle::gtk_shell {

extern const unsigned char window_icon_png[];
extern const std::size_t window_icon_png_size;

void set_default_window_icon() {
  if (window_icon_png_size > 0) {
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    // Write, then close: the loader's pixbuf is complete only once it has been closed.
    const bool decoded =
        gdk_pixbuf_loader_write(loader.get(), window_icon_png, window_icon_png_size, nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr);
    GdkPixbuf* icon = decoded ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    if (icon != nullptr) {
      gtk_window_set_default_icon(icon);
      return;
    }
    gdk_pixbuf_loader_close(loader.get(), nullptr);
  }
  // Reached when the embedded bytes are empty, do not decode, or give no pixbuf.
  gtk_window_set_default_icon_name(std::string(config::identifier).c_str());
}

}  // namespace tavelle::gtk_shell
