// Foundation, as far as the macOS shell uses it. Written from Apple's documentation:
// each declaration keeps the documented signature, availability and nullability.
#pragma once

#include <CoreGraphics/CoreGraphics.h>
#include <CoreServices/CoreServices.h>
#include <objc/objc.h>
#include <os/availability.h>
#include <stddef.h>
#include <stdint.h>

// --- NSObjCRuntime

#if defined(__cplusplus)
#define FOUNDATION_EXTERN extern "C" __attribute__((visibility("default")))
#else
// The C and Objective-C form: plain extern with default visibility.
#define FOUNDATION_EXTERN extern __attribute__((visibility("default")))
#endif
#define FOUNDATION_EXPORT FOUNDATION_EXTERN
// Forced static inline: each file gets its own copy, so functions defined this way need no symbol
// from the framework, unlike the ones only declared with FOUNDATION_EXPORT.
#define NS_INLINE static inline __attribute__((always_inline))

#define NS_ASSUME_NONNULL_BEGIN _Pragma("clang assume_nonnull begin")
#define NS_ASSUME_NONNULL_END _Pragma("clang assume_nonnull end")
// Clang then warns when a subclass's designated initializer does not call a designated initializer
// of its superclass.
#define NS_DESIGNATED_INITIALIZER __attribute__((objc_designated_initializer))
#define NS_UNAVAILABLE __attribute__((unavailable))
// Marks a method whose result points into the receiver's own storage; ARC then keeps the receiver
// alive across the expression that uses the pointer, as NSData's bytes needs.
#define NS_RETURNS_INNER_POINTER __attribute__((objc_returns_inner_pointer))

// typedef NS_ENUM(NSInteger, Name) { ... };
#define NS_ENUM(type, name) \
  enum name : type name;    \
  enum name : type

// long is 64 bits on 64-bit macOS, so NSInteger and NSUInteger are 64 bits wide there.
typedef long NSInteger;
typedef unsigned long NSUInteger;
// One UTF-16 code unit; a character outside the basic plane takes two.
typedef unsigned short unichar;

NS_ASSUME_NONNULL_BEGIN

@class NSString, NSData, NSURL, NSDictionary<KeyType, ObjectType>;

// --- NSObject

@protocol NSObject
- (BOOL)isEqual:(id)object;
// Objects that are equal under isEqual: must return the same hash, or hashed collections lose
// them.
@property(readonly) NSUInteger hash;
- (BOOL)isKindOfClass:(Class)aClass;
@end

OBJC_ROOT_CLASS
@interface NSObject <NSObject> {
  Class isa;
}
+ (instancetype)alloc;
+ (instancetype)new;
- (instancetype)init;
+ (Class)class;
@end

@protocol NSCopying
- (id)copyWithZone:(nullable struct _NSZone*)zone;
@end

@protocol NSSecureCoding
@property(class, readonly) BOOL supportsSecureCoding;
@end

typedef struct {
  // Zero on the first call; the collection changes it to track its position from call to call.
  unsigned long state;
  // Points at the current batch of objects, which may be the caller's buffer or the collection's
  // own storage.
  id __unsafe_unretained _Nullable* _Nullable itemsPtr;
  // The loop reads this on each pass and raises an exception if the value changes, which catches
  // mutation while enumerating.
  unsigned long* _Nullable mutationsPtr;
  unsigned long extra[5];
} NSFastEnumerationState;

// Returns how many objects the batch holds; zero ends the loop.
@protocol NSFastEnumeration
- (NSUInteger)countByEnumeratingWithState:(NSFastEnumerationState*)state
                                  objects:(id __unsafe_unretained _Nullable[_Nonnull])buffer
                                    count:(NSUInteger)len;
@end

// --- NSGeometry: on 64-bit macOS the NS types are the CG types.

typedef CGPoint NSPoint;
// Because the NS and CG geometry types are the same types, values pass between the two APIs with
// no conversion.
typedef CGSize NSSize;
typedef CGRect NSRect;

NS_INLINE NSSize NSMakeSize(CGFloat w, CGFloat h) {
  NSSize size;
  size.width = w;
  size.height = h;
  return size;
}

// Fields are set one by one; NSMakeRect(10, 20, 300, 200) has its top edge at y = 220.
NS_INLINE NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
  NSRect rect;
  rect.origin.x = x;
  rect.origin.y = y;
  rect.size.width = w;
  rect.size.height = h;
  return rect;
}

// Returns origin.y + size.height: for the rectangle above, 220.
FOUNDATION_EXPORT CGFloat NSMaxY(NSRect aRect);
// Returns an all-zero rectangle when the two rectangles do not overlap.
FOUNDATION_EXPORT NSRect NSIntersectionRect(NSRect aRect, NSRect bRect);

// --- NSString

typedef NSUInteger NSStringEncoding;
enum : NSStringEncoding {
  NSUTF8StringEncoding = 4,
};

// length counts UTF-16 code units, not bytes: "é" is 2 bytes in UTF-8 but length 1.
@interface NSString : NSObject <NSCopying, NSSecureCoding>
@property(readonly) NSUInteger length;
- (nullable instancetype)initWithBytes:(const void*)bytes
                                length:(NSUInteger)len
                              encoding:(NSStringEncoding)encoding;
+ (instancetype)stringWithCharacters:(const unichar*)characters length:(NSUInteger)length;
- (nullable NSData*)dataUsingEncoding:(NSStringEncoding)encoding allowLossyConversion:(BOOL)lossy;
- (NSString*)stringByAppendingString:(NSString*)aString;
@end

// --- NSData

typedef NSUInteger NSDataBase64EncodingOptions;
// Options are bits combined with |; passing 0 gives one unbroken line with no line endings.
enum : NSDataBase64EncodingOptions {
  NSDataBase64Encoding64CharacterLineLength = 1UL << 0,
  NSDataBase64Encoding76CharacterLineLength = 1UL << 1,
  NSDataBase64EncodingEndLineWithCarriageReturn = 1UL << 4,
  NSDataBase64EncodingEndLineWithLineFeed = 1UL << 5,
};

@interface NSData : NSObject <NSCopying, NSSecureCoding>
@property(readonly) NSUInteger length;
// Points into the object's own storage, so it is valid only while the data object lives.
@property(readonly) const void* bytes NS_RETURNS_INNER_POINTER;
+ (instancetype)dataWithBytes:(nullable const void*)bytes length:(NSUInteger)length;
- (NSString*)base64EncodedStringWithOptions:(NSDataBase64EncodingOptions)options
    API_AVAILABLE(macos(10.9));
@end

// --- NSValue, NSNumber

@interface NSValue : NSObject <NSCopying, NSSecureCoding>
@end

@interface NSNumber : NSValue
@property(readonly) int intValue;
@end

// --- NSArray, NSDictionary

@interface NSArray<__covariant ObjectType> : NSObject <NSCopying, NSSecureCoding, NSFastEnumeration>
@property(readonly) NSUInteger count;
// nil on an empty array, unlike subscripting, which raises an exception for an index out of range.
@property(nullable, nonatomic, readonly) ObjectType firstObject API_AVAILABLE(macos(10.6));
+ (instancetype)arrayWithObjects:(const ObjectType _Nonnull[_Nonnull])objects count:(NSUInteger)cnt;
- (ObjectType)objectAtIndexedSubscript:(NSUInteger)idx API_AVAILABLE(macos(10.8));
@end

@interface NSDictionary<__covariant KeyType, __covariant ObjectType>
    : NSObject <NSCopying, NSSecureCoding, NSFastEnumeration>
+ (instancetype)dictionaryWithObjects:(const ObjectType _Nonnull[_Nullable])objects
                              forKeys:(const KeyType<NSCopying> _Nonnull[_Nullable])keys
                                count:(NSUInteger)cnt;
@end

// --- NSNotification

@interface NSNotification : NSObject <NSCopying>
@end

// --- NSError

typedef NSString* NSErrorDomain;

@interface NSError : NSObject <NSCopying, NSSecureCoding>
+ (instancetype)errorWithDomain:(NSErrorDomain)domain
                           code:(NSInteger)code
                       userInfo:(nullable NSDictionary<NSString*, id>*)dict;
@end

FOUNDATION_EXPORT NSErrorDomain const NSURLErrorDomain;

// Error codes are negative numbers in NSURLErrorDomain.
enum : NSInteger {
  NSURLErrorFileDoesNotExist = -1100,
};

// --- NSURL

@interface NSURL : NSObject <NSSecureCoding, NSCopying>
+ (nullable instancetype)URLWithString:(NSString*)URLString;
+ (NSURL*)fileURLWithPath:(NSString*)path;
@property(nullable, readonly, copy) NSString* absoluteString;
@property(nullable, readonly, copy) NSString* path;
@end

// --- NSURLRequest, NSURLResponse

@interface NSURLRequest : NSObject <NSSecureCoding, NSCopying>
+ (instancetype)requestWithURL:(NSURL*)URL;
@property(nullable, readonly, copy) NSURL* URL;
@end

@interface NSURLResponse : NSObject <NSSecureCoding, NSCopying>
@property(nullable, readonly, copy) NSURL* URL;
@end

@interface NSHTTPURLResponse : NSURLResponse
- (nullable instancetype)initWithURL:(NSURL*)url
                          statusCode:(NSInteger)statusCode
                         HTTPVersion:(nullable NSString*)HTTPVersion
                        headerFields:(nullable NSDictionary<NSString*, NSString*>*)headerFields
    API_AVAILABLE(macos(10.7));
- (nullable NSString*)valueForHTTPHeaderField:(NSString*)field API_AVAILABLE(macos(10.15));
@end

// --- NSFileManager

typedef NS_ENUM(NSUInteger, NSSearchPathDirectory) {
  // Together with NSUserDomainMask this names the Application Support folder inside the user's
  // Library.
  NSApplicationSupportDirectory = 14,
};

typedef NSUInteger NSSearchPathDomainMask;
enum : NSSearchPathDomainMask {
  NSUserDomainMask = 1,
};

// URLsForDirectory:inDomains: can return an empty array, so firstObject may be nil.
@interface NSFileManager : NSObject
@property(class, readonly, strong) NSFileManager* defaultManager;
- (NSArray<NSURL*>*)URLsForDirectory:(NSSearchPathDirectory)directory
                           inDomains:(NSSearchPathDomainMask)domainMask API_AVAILABLE(macos(10.6));
@end

// --- Apple events

@interface NSAppleEventDescriptor : NSObject <NSCopying, NSSecureCoding>
- (nullable NSAppleEventDescriptor*)paramDescriptorForKeyword:(AEKeyword)keyword;
@property(nullable, readonly, copy) NSString* stringValue;
@end

@interface NSAppleEventManager : NSObject
+ (NSAppleEventManager*)sharedAppleEventManager;
- (void)setEventHandler:(id)handler
            andSelector:(SEL)handleEventSelector
          forEventClass:(AEEventClass)eventClass
             andEventID:(AEEventID)eventID;
// The selector takes the event descriptor and a reply descriptor; registered for
// kInternetEventClass and kAEGetURL, keyDirectObject of the event then yields the URL string.
@end

NS_ASSUME_NONNULL_END
