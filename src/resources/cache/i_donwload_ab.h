// How the bundle cache asks for a bundle file that is missing on the device: the download manager puts the
// file first in its queue and calls back on the main thread when the transfer ends, or at once with failure
// for a file that its update list does not hold. Main thread only.
#pragma once

#include <string>

#include "engine/base/callback.h"

namespace ormo::resources {

class IDonwloadAB {
 public:
  // path, succeeded, bytes
  using Completion = engine::Callback<void(const std::string&, bool, int)>;

  virtual ~IDonwloadAB() = default;
  // `filePath` is the hashed bundle file name, relative to a bundle folder.
  virtual void Download(const std::string& filePath, Completion callback, int sort, bool forceUpdate) = 0;
};

}  // namespace ormo::resources
