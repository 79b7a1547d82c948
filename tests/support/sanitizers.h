// Whether the test program runs under a sanitiser. The address sanitiser's allocator keeps freed memory in
// quarantine and keeps no heap statistics of its own, so figures of the process's memory mean nothing
// there; under either sanitiser a frame costs many times what it costs in a release build, so long runs
// are shortened.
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
