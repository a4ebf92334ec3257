// CommonCrypto's SHA-256, as far as the macOS shell uses it.
#pragma once

#include <os/availability.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t CC_LONG;

#define CC_SHA256_DIGEST_LENGTH 32

extern unsigned char* CC_SHA256(const void* data, CC_LONG len, unsigned char* md)
    API_AVAILABLE(macos(10.4));

#ifdef __cplusplus
}
#endif
