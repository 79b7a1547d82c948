// The utility library's resource-file wrapper (format D): a 4-byte tag, 37 filler bytes, the payload with
// each byte XOR a key byte, 31 filler bytes. Nothing in the game writes or reads it today; it is kept for
// content made with it. Stateless; any thread may call, but for the bundle openers (main thread).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/callback.h"
#include "engine/routine/routine.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"

namespace ormo::engine {
class AssetBundle;
}

namespace ormo::resources {

class QvBaseFunc {
 public:
  static constexpr std::array<std::uint8_t, 4> ResHeadTag = {0x6A, 0x04, 0x2F, 0xE1};
  static constexpr std::size_t kLeadingFiller = 37;
  static constexpr std::size_t kPayloadOffset = 4 + kLeadingFiller;  // 41
  static constexpr std::size_t kTrailingFiller = 31;
  static constexpr std::size_t kOverhead = kPayloadOffset + kTrailingFiller;  // 72

  // Filler derived from the file name (after the streaming folder's name, when the name holds it), so the
  // same file always wraps to the same bytes.
  static Bytes FuckResNoRandom(std::string_view strFileName, Bytes baIn, std::uint8_t ucKey);
  static Bytes FuckRes(Bytes baIn, std::uint8_t ucKey);
  static Bytes UnfuckRes(Bytes baIn, std::uint8_t ucKey);

  // Unwraps and opens the payload as a bundle in memory. Null for untagged input or a payload that is no
  // bundle. Main thread.
  static engine::AssetBundle* TryUnfuckToAB(Bytes baIn, std::uint8_t ucKey);
  // The same, opened by request: the routine waits for the open, then calls `fnFinish` with the bundle, or
  // with null at once when the input is not wrapped. Main thread.
  static engine::Routine TryUnfuckToAB(Bytes baIn, std::uint8_t ucKey,
                                       engine::Callback<void(engine::AssetBundle*)> fnFinish);
};

}  // namespace ormo::resources
