// Whether the test program runs under a sanitiser. The address sanitiser's allocator keeps freed memory in
// quarantine, and the thread sanitiser's shadow grows with the addresses the program touches, so resident
// memory means nothing under either (their allocators still count the heap in use); and a frame costs many
// times what it costs in a release build, so long runs are shortened.
#pragma once

namespace ormo::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

inline constexpr bool kSanitizer = kAddressSanitizer || kThreadSanitizer;

}  // namespace ormo::test
