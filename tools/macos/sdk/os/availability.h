// Availability attributes in the shape of the SDK's macros, for the macOS platform only:
// API_AVAILABLE(macos(11.3)), API_DEPRECATED("message", macos(10.0, 14.0)).
#pragma once

#define API_AVAILABLE(platform) TVSDK_AVAILABLE_##platform
#define TVSDK_AVAILABLE_macos(version) __attribute__((availability(macos, introduced = version)))

#define API_DEPRECATED(message, platform) TVSDK_DEPRECATED(message, TVSDK_RANGE_##platform)
#define TVSDK_RANGE_macos(introduced, deprecated) introduced, deprecated
#define TVSDK_DEPRECATED(...) TVSDK_DEPRECATED_EXPANDED(__VA_ARGS__)
#define TVSDK_DEPRECATED_EXPANDED(text, from, to) \
  __attribute__((availability(macos, introduced = from, deprecated = to, message = text)))
