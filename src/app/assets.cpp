#include "app/assets.hpp"

#include <cstddef>
#include <cstdint>

#include "core/system_services.hpp"

namespace tavelle::embedded {
// The compressed offline page, written into the build by embed_asset.cmake.
extern const unsigned char index_html_br[];
extern const std::size_t index_html_br_size;
extern const std::size_t index_html_size;
}  // namespace tavelle::embedded

namespace tavelle {

std::optional<Asset> load_asset(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  if (path != "index.html") return std::nullopt;
  auto body = system_services::brotli_decompress(
      std::string_view(reinterpret_cast<const char*>(embedded::index_html_br),
                       embedded::index_html_br_size),
      embedded::index_html_size);
  if (!body) return std::nullopt;
  return Asset{std::move(*body), "text/html"};
}

}  // namespace tavelle
