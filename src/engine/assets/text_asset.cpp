/*
 * Views the bytes as text without copying them, so the view must not outlive or survive changes to
 * bytes.
 */
#include "engine/assets/text_asset.h"

namespace ormo::engine {

std::string_view TextAsset::text() const {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string_view view = bytes;
  if (view.starts_with(kByteOrderMark)) view.remove_prefix(kByteOrderMark.size());
  return view;
}

}  // namespace ormo::engine
