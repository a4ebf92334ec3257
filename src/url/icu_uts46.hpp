// The few ICU calls behind domain to ASCII. macOS ships ICU as the system's libicucore
// without headers, so there they are declared here from ICU's documented C API (with
// U_DISABLE_RENAMING, as libicucore's names carry no version suffix); elsewhere the
// distribution's headers serve.
#pragma once

#if defined(__APPLE__)

#include <cstdint>

extern "C" {

typedef struct UIDNA UIDNA;
typedef std::int8_t UBool;
typedef enum UErrorCode : int {
  U_ZERO_ERROR = 0,
  U_BUFFER_OVERFLOW_ERROR = 15,
} UErrorCode;

#define U_SUCCESS(x) ((x) <= U_ZERO_ERROR)
#define U_FAILURE(x) ((x) > U_ZERO_ERROR)

enum : std::uint32_t {
  UIDNA_CHECK_BIDI = 4,
  UIDNA_CHECK_CONTEXTJ = 8,
  UIDNA_NONTRANSITIONAL_TO_ASCII = 0x10,
  UIDNA_NONTRANSITIONAL_TO_UNICODE = 0x20,
};

enum : std::uint32_t {
  UIDNA_ERROR_EMPTY_LABEL = 1,
  UIDNA_ERROR_LABEL_TOO_LONG = 2,
  UIDNA_ERROR_DOMAIN_NAME_TOO_LONG = 4,
  UIDNA_ERROR_LEADING_HYPHEN = 8,
  UIDNA_ERROR_TRAILING_HYPHEN = 0x10,
  UIDNA_ERROR_HYPHEN_3_4 = 0x20,
};

typedef struct UIDNAInfo {
  std::int16_t size;
  UBool isTransitionalDifferent;
  UBool reservedB3;
  std::uint32_t errors;
  std::int16_t reservedS2;
  std::int16_t reservedS3;
} UIDNAInfo;

#define UIDNA_INFO_INITIALIZER {static_cast<std::int16_t>(sizeof(UIDNAInfo)), 0, 0, 0, 0, 0}

UIDNA* uidna_openUTS46(std::uint32_t options, UErrorCode* pErrorCode);
std::int32_t uidna_nameToASCII_UTF8(const UIDNA* idna, const char* name, std::int32_t length,
                                    char* dest, std::int32_t capacity, UIDNAInfo* pInfo,
                                    UErrorCode* pErrorCode);

}  // extern "C"

#else
#include <unicode/uidna.h>
#endif
