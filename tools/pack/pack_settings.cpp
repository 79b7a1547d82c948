/*
 * Reads the optional pack.json into rule lists and answers lookups on them. Read checks names and
 * values while it parses and throws at the first mistake, so the lookups work on settings that
 * were read whole. Each lookup walks its list in file order and stops at the first pattern that
 * matches, which makes the order of rules in pack.json significant: a broad pattern placed first
 * hides the narrower ones after it.
 */
#include "tools/pack/pack_settings.h"

#include <fmt/format.h>

#include "tools/pack/glob.h"
#include "tools/pack/json_field.h"

namespace ormo::pack {

std::string BundleNameProblem(const std::string& name) {
  // A bare ".ab" (size 3) and "ui/.ab" have the ending but no file name before it, so both are
  // refused.
  if (!name.ends_with(".ab") || name.size() == 3 || name.ends_with("/.ab")) {
    return "a bundle name is a relative path that ends in a file name and \".ab\"";
  }
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') return "bundle names are lower case";
    if (c == '\\' || c == ':') return "bundle names separate folders with \"/\"";
  }
  // Backslashes were refused above, so looking for "/" forms is enough here: "/ui/a.ab",
  // "../a.ab", "ui/../a.ab" and "ui//a.ab" all stop at this test.
  if (name.starts_with('/') || name.starts_with("../") || name.find("/../") != std::string::npos ||
      name.find("//") != std::string::npos) {
    return "a bundle name is a path inside the bundle folder";
  }
  // The packer writes the manifest under this name in the same folder, so a bundle of that name
  // would collide with it.
  if (name == "assetbundle.ab") return "\"assetbundle.ab\" is the manifest's own name";
  return "";
}

PackSettings PackSettings::Read(const std::filesystem::path& source) {
  PackSettings settings;
  const std::filesystem::path file = source / "pack.json";
  if (!std::filesystem::exists(file)) return settings;
  const std::string display = "pack.json";
  const Json json = ReadJsonFile(file, display);
  const JsonField root(json, display);
  if (!json.is_object()) root.Fail("is not an object", "write an object of named settings");

  for (const std::string& key : root.Keys()) {
    // An unknown key is an error, so that a misspelled setting does not pass unnoticed and leave
    // its default in force.
    if (key != "scramble" && key != "bundles" && key != "downloads") {
      root[key].Fail("is no setting", "use \"scramble\", \"bundles\" or \"downloads\"");
    }
  }
  const JsonField scramble = root["scramble"];
  for (const std::string& key : scramble.Keys()) {
    if (key != "config" && key != "resourceList" && key != "raw") {
      scramble[key].Fail("is no scramble setting", "use \"config\", \"resourceList\" or \"raw\"");
    }
  }
  settings.scramble_config = scramble["config"].Bool(false);
  settings.scramble_resource_list = scramble["resourceList"].Bool(false);
  for (size_t i = 0; i < scramble["raw"].size(); ++i)
    settings.scramble_raw.push_back(scramble["raw"][i].String());

  const JsonField bundles = root["bundles"];
  for (size_t i = 0; i < bundles.size(); ++i) {
    BundleRule rule{bundles[i]["assets"].String(), bundles[i]["bundle"].String()};
    // The name is checked here, where the error can still point at the entry in pack.json that
    // holds it.
    if (const std::string problem = BundleNameProblem(rule.bundle); !problem.empty()) {
      bundles[i]["bundle"].Fail(fmt::format("\"{}\" is no bundle name: {}", rule.bundle, problem),
                                "write a name such as \"ui/login.ab\"");
    }
    settings.bundles.push_back(std::move(rule));
  }
  const JsonField downloads = root["downloads"];
  for (size_t i = 0; i < downloads.size(); ++i) {
    const JsonField rule = downloads[i];
    // The pattern is read without a fallback; the other values fall back to the same 0 and "" that
    // DownloadRule starts with.
    settings.downloads.push_back({rule["bundles"].String(), rule["sort"].Int(0), rule["level"].Int(0),
                                  rule["pack"].Int(0), rule["mini"].String("")});
  }
  return settings;
}

std::optional<std::string> PackSettings::BundleOf(const std::string& asset_path) const {
  for (const BundleRule& rule : bundles) {
    if (GlobMatch(rule.assets, asset_path)) return rule.bundle;
  }
  return std::nullopt;
}

DownloadRule PackSettings::DownloadOf(const std::string& bundle) const {
  for (const DownloadRule& rule : downloads) {
    if (GlobMatch(rule.bundles, bundle)) return rule;
  }
  // A bundle that no rule matches gets zeros and an empty "mini", not an error.
  return {};
}

bool PackSettings::Scrambled(const std::string& raw_path) const {
  for (const std::string& pattern : scramble_raw) {
    if (GlobMatch(pattern, raw_path)) return true;
  }
  return false;
}

}  // namespace ormo::pack
