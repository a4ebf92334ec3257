#include "app/assets.hpp"

#include <brotli/decode.h>

#include <cstddef>
#include <cstdint>

namespace tavelle::embedded {
// The compressed offline page, written into the build by embed_asset.cmake.
extern const unsigned char index_html_br[];
extern const std::size_t index_html_br_size;
extern const std::size_t index_html_size;
}  // namespace tavelle::embedded

namespace tavelle {

namespace {

std::optional<std::string> decompress(const unsigned char* data, std::size_t size,
                                      std::size_t expected) {
  std::string out(expected, '\0');
  std::size_t out_size = out.size();
  if (BrotliDecoderDecompress(size, data, &out_size, reinterpret_cast<std::uint8_t*>(out.data())) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      out_size != expected)
    return std::nullopt;
  return out;
}

}  // namespace

std::optional<Asset> load_asset(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  if (path != "index.html") return std::nullopt;
  auto body =
      decompress(embedded::index_html_br, embedded::index_html_br_size, embedded::index_html_size);
  if (!body) return std::nullopt;
  return Asset{std::move(*body), "text/html"};
}

}  // namespace tavelle
