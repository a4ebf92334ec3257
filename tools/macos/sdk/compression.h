// The Compression library's one-shot decoder, as far as the macOS shell uses it.
#pragma once

#include <os/availability.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  COMPRESSION_BROTLI API_AVAILABLE(macos(12.0)) = 0xB02,
} compression_algorithm;

extern size_t compression_decode_buffer(uint8_t* __restrict _Nonnull dst_buffer, size_t dst_size,
                                        const uint8_t* __restrict _Nonnull src_buffer,
                                        size_t src_size, void* __restrict _Nullable scratch_buffer,
                                        compression_algorithm algorithm)
    API_AVAILABLE(macos(10.11));

#ifdef __cplusplus
}
#endif
