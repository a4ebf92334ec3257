// Downloads of the web views, handed to the window that started them.
#pragma once

#include <webkit2/webkit2.h>

namespace tavelle::gtk_shell {

class GtkWebWindow;

class WindowFinder {
 public:
  // The live window showing this web view, or null.
  virtual GtkWebWindow* window_of(WebKitWebView* web_view) = 0;

 protected:
  ~WindowFinder() = default;
};

// Routes every download of the context to its window's download callback. `finder` lives
// as long as the context.
void route_downloads(WebKitWebContext* context, WindowFinder& finder);

}  // namespace tavelle::gtk_shell
