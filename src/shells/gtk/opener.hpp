// Handing things to the desktop: URLs to their default applications, files to the file
// manager. Errors are dropped.
#pragma once

#include <filesystem>
#include <string_view>

namespace tavelle::gtk_shell {

void open_with_default_handler(std::string_view url);

// Asks the file manager (org.freedesktop.FileManager1) to show the file selected. Returns at
// once; the answer is not awaited.
void show_in_file_manager(const std::filesystem::path& path);

}  // namespace tavelle::gtk_shell
