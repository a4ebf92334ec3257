// The icon of every window that sets none of its own.
#pragma once

namespace tavelle::gtk_shell {

// The 32x32 icon carried in the executable; the themed icon of the identifier when that is
// missing or does not decode.
void set_default_window_icon();

}  // namespace tavelle::gtk_shell
