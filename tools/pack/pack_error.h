// A mistake in the sources. Its text is one line: the file, the field when there is one, what is wrong and
// what to do about it.
#pragma once

#include <stdexcept>
#include <string>

namespace ormo::pack {

class PackError : public std::runtime_error {
 public:
  // `file` as the author sees it, relative to the source folder ("assets/UI/a.mat"); `field` a path into
  // the file ("textures._MainTex") or empty.
  PackError(const std::string& file, const std::string& field, const std::string& problem,
            const std::string& remedy);
};

}  // namespace ormo::pack
