#include "core/system_services.hpp"

#if !__has_feature(objc_arc)
#error "Built with ARC (-fobjc-arc)"
#endif

#import <CommonCrypto/CommonDigest.h>
#import <Foundation/Foundation.h>
#import <Security/Security.h>

#include <limits>

namespace tavelle::system_services {

bool random_bytes(std::span<unsigned char> out) noexcept {
  return SecRandomCopyBytes(kSecRandomDefault, out.size(), out.data()) == errSecSuccess;
}

std::array<unsigned char, 32> sha256(std::string_view data) noexcept {
  static_assert(CC_SHA256_DIGEST_LENGTH == 32);
  std::array<unsigned char, 32> digest{};
  // CC_SHA256 takes 32-bit lengths; what the sign-in hashes is a 43-character verifier.
  if (data.size() <= std::numeric_limits<CC_LONG>::max())
    CC_SHA256(data.data(), static_cast<CC_LONG>(data.size()), digest.data());
  return digest;
}

std::string base64(std::string_view data) {
  NSData* bytes = [NSData dataWithBytes:data.data() length:data.size()];
  NSData* text = [[bytes base64EncodedStringWithOptions:0] dataUsingEncoding:NSUTF8StringEncoding
                                                        allowLossyConversion:NO];
  if (text == nil) return {};
  return std::string(static_cast<const char*>(text.bytes), text.length);
}

}  // namespace tavelle::system_services
