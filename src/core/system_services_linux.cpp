/*
 * Linux backends for the system services: OpenSSL provides randomness, SHA-256 and base64, and
 * libbrotli provides one-shot decompression.
 */
#include <brotli/decode.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstdint>

#include "core/system_services.hpp"

namespace tavelle::system_services {

bool random_bytes(std::span<unsigned char> out) noexcept {
  // RAND_bytes takes an int length, so a span too big for one is refused rather than truncated.
  if (out.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

std::array<unsigned char, 32> sha256(std::string_view data) noexcept {
  std::array<unsigned char, 32> digest{};
  unsigned int length = 0;
  // A failed digest, or one that is not 32 bytes long, is returned zero-filled.
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size())
    digest.fill(0);
  return digest;
}

std::string base64(std::string_view data) {
  // In whole groups of three bytes, so only the last piece can carry padding.
  constexpr std::size_t piece = 3 * 1024;
  std::string out;
  out.reserve(4 * ((data.size() + 2) / 3));
  // EVP_EncodeBlock writes four characters per three bytes plus a terminating NUL. For example,
  // 3072 bytes give 4096 characters, so the buffer holds 4097, and the NUL is not appended to the
  // output.
  std::array<unsigned char, 4 * piece / 3 + 1> encoded{};
  for (std::size_t at = 0; at < data.size(); at += piece) {
    const std::string_view part = data.substr(at, piece);
    const int written =
        EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(part.data()),
                        static_cast<int>(part.size()));
    out.append(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(written));
  }
  return out;
}

std::optional<std::string> brotli_decompress(std::string_view compressed, std::size_t size) {
  std::string out(size, '\0');
  std::size_t out_size = out.size();
  // out_size goes in as the buffer size and comes back as the number of bytes produced. Success
  // with a different count, such as a shorter stream, is rejected.
  if (BrotliDecoderDecompress(compressed.size(),
                              reinterpret_cast<const std::uint8_t*>(compressed.data()), &out_size,
                              reinterpret_cast<std::uint8_t*>(out.data())) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      out_size != size)
    return std::nullopt;
  return out;
}

}  // namespace tavelle::system_services
