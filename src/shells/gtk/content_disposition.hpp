// Whether a response asks to be saved rather than shown.
#pragma once

#include <string_view>

namespace tavelle::gtk_shell {

// True when the disposition type of a Content-Disposition value is "attachment", in any
// case. The engine shows such a response inline when it can display its type, so the shell
// reads the header itself.
bool is_attachment(std::string_view content_disposition) noexcept;

}  // namespace tavelle::gtk_shell
