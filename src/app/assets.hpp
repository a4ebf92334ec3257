// The embedded front-end folder: the offline start page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavelle {

struct Asset {
  std::string body;               // decompressed
  std::string_view content_type;  // "text/html"
};

// The asset at `path` ("index.html" or "/index.html"), or nothing.
std::optional<Asset> load_asset(std::string_view path);

}  // namespace tavelle
