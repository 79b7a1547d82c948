// The bundle an asset goes into when no rule of pack.json names one: the game's own rule from asset path to
// bundle name, so that scripts that derive a bundle name from a path find the bundle the packer wrote.
#pragma once

#include <string>

namespace ormo::pack {

// Lower case with "/" separators, ending ".ab"; may be unusable (see BundleNameProblem) for paths the rule
// does not cover, such as a scene file without a scene marker.
std::string DefaultBundleName(const std::string& asset_path);

}  // namespace ormo::pack
