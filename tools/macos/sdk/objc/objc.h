// The Objective-C runtime's basic types, as documented for macOS.
#pragma once

// BOOL is bool on Apple silicon and signed char on Intel Macs.
#if defined(__arm64__) || defined(__aarch64__)
typedef bool BOOL;
#else
typedef signed char BOOL;
#endif

#define YES __objc_yes
#define NO __objc_no

#ifndef nil
#if defined(__cplusplus)
#define nil nullptr
#else
#define nil ((void*)0)
#endif
#endif

#define OBJC_ROOT_CLASS __attribute__((objc_root_class))
