// The one place where text crosses between Foundation and the application: NSString holds
// UTF-16, the application UTF-8.
#pragma once

#import <Foundation/Foundation.h>

#include <optional>
#include <string>
#include <string_view>

NS_ASSUME_NONNULL_BEGIN

namespace tavelle::mac {

// Text that is not UTF-8 gives the empty string rather than nil, so callers never
// hand nil to an API that forbids it.
inline NSString* to_ns(std::string_view text) {
  NSString* string =
      [[NSString alloc] initWithBytes:text.data() length:text.size() encoding:NSUTF8StringEncoding];
  return string != nil ? string : @"";
}

inline std::string to_std(NSString* _Nullable string) {
  if (string == nil) return {};
  // Lossy so that an unpaired surrogate costs one character, not the whole text.
  NSData* data = [string dataUsingEncoding:NSUTF8StringEncoding allowLossyConversion:YES];
  if (data == nil) return {};
  return std::string(static_cast<const char*>(data.bytes), data.length);
}

// A URL as the web view reports it, in its serialised form.
inline std::string to_std(NSURL* _Nullable url) {
  return url != nil ? to_std(url.absoluteString) : std::string();
}

inline NSURL* _Nullable to_url(std::string_view text) {
  return [NSURL URLWithString:to_ns(text)];
}

inline std::optional<int> to_optional_int(NSNumber* _Nullable number) {
  if (number == nil) return std::nullopt;
  return number.intValue;
}

}  // namespace tavelle::mac

NS_ASSUME_NONNULL_END
