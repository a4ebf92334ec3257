// The web engine's context shared by the windows: where pages keep their data, and the
// asset scheme that serves the embedded pages.
#pragma once

#include <webkit2/webkit2.h>

#include "shells/gtk/glib_ptr.hpp"

namespace tavelle::gtk_shell {

GObjectPtr<WebKitWebContext> make_web_context();

}  // namespace tavelle::gtk_shell
