// What differs between GDK's windowing backends, in one place. GTK 3 only.
#pragma once

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace tavelle::gtk_shell {

// Raises the window and gives it the input focus. A request that no input event caused (a
// URL handed over by a second launch, say) carries no event time; X11 window managers
// refuse focus to such a request unless it carries the server's current time.
inline void present_window(GtkWindow* window) {
  guint32 time = gtk_get_current_event_time();
#ifdef GDK_WINDOWING_X11
  GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
  if (time == GDK_CURRENT_TIME && native != nullptr && GDK_IS_X11_WINDOW(native)) {
    time = gdk_x11_get_server_time(native);
  }
#endif
  gtk_window_present_with_time(window, time);
}

}  // namespace tavelle::gtk_shell
