#include <compression.h>

#include <cstdint>

#include "core/system_services.hpp"

namespace tavelle::system_services {

std::optional<std::string> brotli_decompress(std::string_view compressed, std::size_t size) {
  if (compressed.empty()) return std::nullopt;
  // One byte more than expected: the decoder fills a buffer that is too small and says
  // nothing, so a full buffer means the stream was longer than it should be.
  std::string out(size + 1, '\0');
  const std::size_t written =
      compression_decode_buffer(reinterpret_cast<std::uint8_t*>(out.data()), out.size(),
                                reinterpret_cast<const std::uint8_t*>(compressed.data()),
                                compressed.size(), nullptr, COMPRESSION_BROTLI);
  if (written != size) return std::nullopt;
  out.resize(size);
  return out;
}

}  // namespace tavelle::system_services
