// Where the main window may go, what happens to requests for new windows, and where
// downloads land.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/app.hpp"
#include "url/url.hpp"

namespace tavelle {

// true: the navigation loads in the window. false: refused; the target was sent to the
// external opener or started a desktop sign-in (or, for "file", was dropped).
bool navigation_policy(App& app, const url::Url& target);

// Always refuses the new window; web and mail addresses open externally.
void handle_new_window(App& app, const url::Url& target, const WindowFeatures& features);

// The user's download folder: $HOME/Downloads, the account's home, or "Downloads".
std::filesystem::path download_folder();

// Whether a Content-Disposition value asks for the response to be saved: its disposition
// type is "attachment", in any case. Engines show such a response inline when they can
// display its type, so the shells ask this before they decide.
bool is_attachment(std::string_view content_disposition) noexcept;

// Both download events; always true. Requested: sets the destination to a free name.
// Finished: reveals a successfully saved file.
bool handle_download(App& app, DownloadEvent& event);

}  // namespace tavelle
