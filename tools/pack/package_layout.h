// Where the packer puts things in a package, relative to the package folder.
#pragma once

#include <string_view>

#include "engine/assets/resources.h"

namespace ormo::pack {

// The platform's resource tree inside the streaming root "assets/".
inline constexpr std::string_view kResourceTree = "assets/resources/android/";
inline constexpr std::string_view kBundleFolder = "assetbundle/";
inline constexpr std::string_view kScriptFolder = "lua/";
inline constexpr std::string_view kConfigFolder = "config/";
inline constexpr std::string_view kRawFolder = "rawres/";

inline constexpr std::string_view kManifestBundle = "assetbundle.ab";
inline constexpr std::string_view kManifestAsset = "AssetBundleConfig";
inline constexpr std::string_view kPackageList = "resource_base.json";
inline constexpr std::string_view kScriptArchive64 = "kvscript64.bytes";
inline constexpr std::string_view kScriptArchive = "kvscript.bytes";
// The digest of everything packed, in the resource tree: the same sources give the same digest, and the
// client ties its data folder to it.
inline constexpr std::string_view kPackageDigest = "package.md5";
// The packaged resource folder, beside the streaming root: resources addressed by path without extension.
inline constexpr std::string_view kPackagedResources = engine::Resources::kFileName;

}  // namespace ormo::pack
