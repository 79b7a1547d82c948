// Whether the test program runs under the address sanitiser, whose allocator keeps freed memory in
// quarantine and keeps no heap statistics of its own: figures of the process's memory mean nothing there.
#pragma once

namespace ormo::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace ormo::test
