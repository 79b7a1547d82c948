// Sound banks from the source folder's "banks/": each "banks/NAME.json" describes one bank, whose sounds are
// files below "banks/", and becomes the asset "SoundBanks/Mobile/NAME.bytes" beside those of "assets/".
#pragma once

#include <filesystem>
#include <vector>

#include "tools/pack/asset_import.h"

namespace ormo::pack {

// Appends one text asset per bank. Throws PackError for a mistake in a description or a sound that cannot be
// read, or for a bank whose asset path "assets/" already has.
void ImportSoundBanks(const std::filesystem::path& source, std::vector<ImportedAsset>& assets);

}  // namespace ormo::pack
