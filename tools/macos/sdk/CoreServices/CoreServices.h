// The few Apple-event values of CoreServices that an application needs to receive URLs.
#pragma once

#include <stdint.h>

typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef SInt32 OSStatus;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;
typedef FourCharCode DescType;
typedef FourCharCode AEKeyword;
typedef FourCharCode AEEventClass;
typedef FourCharCode AEEventID;

// Four-character codes, written as the numbers they stand for.
enum {
  kInternetEventClass = 0x4755524C,  // 'GURL'
  kAEGetURL = 0x4755524C,            // 'GURL'
};

enum {
  keyDirectObject = 0x2D2D2D2D,  // '----'
};
