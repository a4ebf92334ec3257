// The platform's vetted crypto, base64 and brotli: OpenSSL and libbrotli on Linux, the
// system's own libraries on macOS. The sign-in and the embedded page reach them only here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavelle::system_services {

// Fills `out` from the system's secure random source; false when it cannot.
bool random_bytes(std::span<unsigned char> out) noexcept;

std::array<unsigned char, 32> sha256(std::string_view data) noexcept;

// Standard base64 with padding and no line breaks (RFC 4648, section 4).
std::string base64(std::string_view data);

// A brotli stream (RFC 7932) decompressed, when it holds exactly `size` bytes.
std::optional<std::string> brotli_decompress(std::string_view compressed, std::size_t size);

}  // namespace tavelle::system_services
