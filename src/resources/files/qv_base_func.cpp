/*
 * Wraps a payload between runs of filler behind a tag, and unwraps it again or opens it as a
 * bundle. Both wrapping methods share one layout helper and differ only in the filler they supply.
 * Unwrapping skips the filler by position without checking it, so it needs only the key byte used
 * for wrapping.
 */
#include "resources/files/qv_base_func.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "engine/assets/bundle/asset_bundle.h"

namespace ormo::resources {
namespace {

constexpr std::string_view kStreamingFolderName = "assets";
constexpr std::uint8_t kNameFillerMask = 0x5D;

bool Tagged(const Bytes& bytes) {
  return bytes.size() >= 4 &&
         std::equal(QvBaseFunc::ResHeadTag.begin(), QvBaseFunc::ResHeadTag.end(), bytes.begin());
}

// Lays out tag, filler, payload and filler; `filler` is asked for each filler byte in order.
template <class Filler>
Bytes Wrap(const Bytes& payload, std::uint8_t key, Filler&& filler) {
  // A payload of 10 bytes gives 82: the payload lies at 41 to 50 and the trailing filler starts at
  // 51. The filler's argument tells the leading run (0) from the trailing one (1).
  Bytes out(payload.size() + QvBaseFunc::kOverhead);
  std::copy(QvBaseFunc::ResHeadTag.begin(), QvBaseFunc::ResHeadTag.end(), out.begin());
  for (std::size_t i = 0; i < QvBaseFunc::kLeadingFiller; ++i) out[4 + i] = filler(0);
  for (std::size_t i = 0; i < payload.size(); ++i) out[QvBaseFunc::kPayloadOffset + i] = payload[i] ^ key;
  std::uint8_t* trailing = out.data() + QvBaseFunc::kPayloadOffset + payload.size();
  for (std::size_t i = 0; i < QvBaseFunc::kTrailingFiller; ++i) trailing[i] = filler(1);
  return out;
}

unsigned MillisecondOfNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

}  // namespace

Bytes QvBaseFunc::FuckResNoRandom(std::string_view strFileName, Bytes baIn, std::uint8_t ucKey) {
  // Tagged input comes back as it is, so wrapping twice changes nothing more. The empty name is
  // refused because the filler needs at least one character.
  if (strFileName.empty() || baIn.size() < 4 || Tagged(baIn)) return baIn;
  std::string_view name = strFileName;
  if (const auto at = name.find(kStreamingFolderName); at != std::string_view::npos) {
    // The extra 1 skips the separator: "x/assets/ui.ab" leaves "ui.ab". The min keeps substr from
    // throwing when the name ends in "assets"; the whole name is then used instead.
    name = name.substr(std::min(name.size(), at + kStreamingFolderName.size() + 1));
  }
  if (name.empty()) name = strFileName;
  std::size_t index = 0;
  unsigned multiplier = 1;
  return Wrap(baIn, ucKey, [&](int) {
    const auto code = static_cast<unsigned char>(name[index]);
    // Each pass over the name raises the multiplier: "ab" gives 97, 98, then 194, 196, before the
    // mask. Index and multiplier carry over from the leading run into the trailing one.
    const auto byte = static_cast<std::uint8_t>((multiplier * code) & 0xFF) ^ kNameFillerMask;
    if (++index == name.size()) {
      index = 0;
      ++multiplier;
    }
    return static_cast<std::uint8_t>(byte);
  });
}

Bytes QvBaseFunc::FuckRes(Bytes baIn, std::uint8_t ucKey) {
  if (baIn.size() <= 3 || Tagged(baIn)) return baIn;
  std::mt19937 generator;
  int run = -1;
  return Wrap(baIn, ucKey, [&](int which) {
    if (which != run) {  // each run of filler is seeded afresh
      generator.seed(MillisecondOfNow());
      run = which;
    }
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(generator));
  });
}

Bytes QvBaseFunc::UnfuckRes(Bytes baIn, std::uint8_t ucKey) {
  // The shortest payload that gets wrapped has 4 bytes, hence 76 in all; tagged input of 75 or
  // fewer comes back unchanged.
  if (baIn.size() <= kOverhead + 3 || !Tagged(baIn)) return baIn;
  Bytes out(baIn.size() - kOverhead);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = baIn[kPayloadOffset + i] ^ ucKey;
  return out;
}

engine::AssetBundle* QvBaseFunc::TryUnfuckToAB(Bytes baIn, std::uint8_t ucKey) {
  if (baIn.size() <= 3 || !Tagged(baIn)) return nullptr;
  Bytes payload = UnfuckRes(std::move(baIn), ucKey);
  return engine::AssetBundle::LoadFromMemory(std::move(payload));
}

// The input and the callback are taken by value because the coroutine must still own them after it
// has been suspended.
engine::Routine QvBaseFunc::TryUnfuckToAB(Bytes baIn, std::uint8_t ucKey,
                                          engine::Callback<void(engine::AssetBundle*)> fnFinish) {
  if (baIn.size() <= 3 || !Tagged(baIn)) {
    fnFinish(nullptr);
    co_return;
  }
  const std::shared_ptr<engine::BundleRequest> request =
      engine::AssetBundle::LoadFromMemoryAsync(UnfuckRes(std::move(baIn), ucKey));
  co_await engine::Until(request);
  fnFinish(request->bundle());
}

}  // namespace ormo::resources
