// Security: the system's secure random source, as far as the macOS shell uses it.
#pragma once

#include <os/availability.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t OSStatus;
enum {
  errSecSuccess = 0,
};

typedef const struct __SecRandom* SecRandomRef;

extern const SecRandomRef kSecRandomDefault API_AVAILABLE(macos(10.7));

int SecRandomCopyBytes(SecRandomRef _Nullable rnd, size_t count, void* _Nonnull bytes)
    __attribute__((warn_unused_result)) API_AVAILABLE(macos(10.7));

#ifdef __cplusplus
}
#endif
