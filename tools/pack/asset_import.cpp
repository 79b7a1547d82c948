/*
 * Turns a folder of source files into typed, named records for packing, refusing with a PackError
 * what it finds unfit. ImportAll lists the tree, maps shader names to files, then passes the files
 * one by one to Import, which chooses a handler by the kind that the path gives. A handler parses
 * and checks its source, then appends records together with the source paths they refer to.
 * Handlers look up other files in the path list and shader map kept on the importer, so ImportAll
 * must fill both before Import can resolve anything. Lookups are binary searches, which need that
 * list sorted.
 */
#include "tools/pack/asset_import.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/bundle/asset_codecs.h"
#include "engine/assets/material.h"
#include "engine/assets/mesh.h"
#include "engine/assets/shader.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/audio/sound_decoder.h"
#include "engine/base/error.h"
#include "engine/math/color.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/shader_source.h"
#include "engine/scene/template.h"
#include "engine/text/ascii.h"
#include "tools/pack/json_field.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/skin_import.h"
#include "tools/pack/source_files.h"
#include "tools/pack/world_import.h"

namespace ormo::pack {
namespace {

using engine::AssetKind;
using engine::Bytes;

// RecordName puts this before the source path when names are not resource names, scenes excepted.
constexpr std::string_view kAssetPrefix = "Assets/RawResources/";
// Added to the whole picture name, extension included: "UI/bg.png" has its settings in
// "UI/bg.png.json", so a "UI/bg.jpg" beside it can have settings of its own.
constexpr std::string_view kSettingsSuffix = ".json";

// Gives the extension in lower case with its dot, or "" when there is none. A dot before the last
// slash belongs to a folder, so "v1.2/readme" has no extension, while "a.tar.gz" gives ".gz".
std::string Extension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return engine::AsciiLower(path.substr(dot));
}

// Cuts by the length of the extension, which lower-casing ASCII does not change, so the rest keeps
// its spelling: "UI/Bg.PNG" becomes "UI/Bg".
std::string WithoutExtension(const std::string& path) {
  const std::string extension = Extension(path);
  return path.substr(0, path.size() - extension.size());
}

// Drops both folder and extension: "Maps/town.scene" gives "town".
std::string FileStem(const std::string& path) {
  const std::string bare = WithoutExtension(path);
  const size_t slash = bare.rfind('/');
  return slash == std::string::npos ? bare : bare.substr(slash + 1);
}

// KindOfFile, IsSettingsFile and ImportSprite share this test, so a picture form added here also
// gains settings files and may serve as a sprite sheet.
bool IsPicture(const std::string& path) {
  const std::string extension = Extension(path);
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// Goes by the extension alone; Import decodes the bytes later to find out whether they hold a
// sound.
bool IsSound(const std::string& path) {
  const std::string extension = Extension(path);
  return extension == ".wav" || extension == ".ogg" || extension == ".flac";
}

// The fallback stands in for an absent field alone. A name that is present but unknown is refused,
// with the choices gathered in `known` along the way, so a misspelling does not quietly turn into
// the default.
template <class E, size_t N>
E EnumNamed(const JsonField& field, const std::array<std::pair<std::string_view, E>, N>& names, E fallback) {
  if (!field.present()) return fallback;
  const std::string name = field.String();
  std::string known;
  for (const auto& [text, value] : names) {
    if (text == name) return value;
    known += fmt::format("{}\"{}\"", known.empty() ? "" : ", ", text);
  }
  // Nothing is returned after this call, so Fail must not come back to the caller.
  field.Fail(fmt::format("\"{}\" is no choice here", name), fmt::format("write one of {}", known));
}

// In this table and the two below, the texts are compared exactly as written: "Point" is accepted
// and "point" is refused.
constexpr std::array<std::pair<std::string_view, engine::FilterMode>, 3> kFilters = {{
    {"Point", engine::FilterMode::Point},
    {"Bilinear", engine::FilterMode::Bilinear},
    {"Trilinear", engine::FilterMode::Trilinear},
}};
constexpr std::array<std::pair<std::string_view, engine::WrapMode>, 3> kWraps = {{
    {"Repeat", engine::WrapMode::Repeat},
    {"Clamp", engine::WrapMode::Clamp},
    {"Mirror", engine::WrapMode::Mirror},
}};
constexpr std::array<std::pair<std::string_view, engine::ShaderPropertyType>, 5> kPropertyTypes = {{
    {"Float", engine::ShaderPropertyType::Float},
    {"Range", engine::ShaderPropertyType::Range},
    {"Color", engine::ShaderPropertyType::Color},
    {"Vector", engine::ShaderPropertyType::Vector},
    {"Texture", engine::ShaderPropertyType::Texture},
}};

// Takes a text that Color::Parse understands or a list of three or four numbers. Three numbers
// leave the colour opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
Color ColorOf(const JsonField& field) {
  if (field.present() && field.json().is_string()) {
    const std::string text = field.String();
    if (const std::optional<Color> color = Color::Parse(text)) return *color;
    field.Fail(fmt::format("\"{}\" is no colour", text), "write \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
  }
  const size_t count = field.size();
  if (count != 3 && count != 4)
    field.Fail("is no colour", "write \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
  return {field[0].Float(), field[1].Float(), field[2].Float(), count == 4 ? field[3].Float() : 1.f};
}

// Components that are not given stay 0, so [2, 3] becomes (2, 3, 0, 0). ImportMaterial relies on
// this for a texture's scale and offset, of which it keeps the first two.
Vector4 VectorOf(const JsonField& field) {
  const size_t count = field.size();
  if (count < 2 || count > 4) field.Fail(fmt::format("has {} numbers", count), "write 2 to 4 numbers");
  Vector4 v(0);
  for (size_t i = 0; i < count; ++i) v[static_cast<int>(i)] = field[i].Float();
  return v;
}

Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "#pragma property NAME TYPE [DEFAULT]": Float and Range take a number (a Range then its low and high
// ends), Color and Vector up to four numbers, Texture one of white, black, grey or bump.
std::vector<engine::ShaderProperty> ReadShaderProperties(const std::string& source,
                                                         const std::string& display) {
  std::vector<engine::ShaderProperty> properties;
  std::istringstream lines(source);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before the line can be skipped, so that messages give the line's place in the file,
    // starting from 1.
    ++number;
    const std::vector<std::string> words = Words(line);
    if (words.size() < 2 || words[0] != "#pragma" || words[1] != "property") continue;
    // Throws, and the steps below depend on it: they read words[3] and type->second without
    // testing again.
    const auto fail = [&](const std::string& problem) {
      throw PackError(display, "", fmt::format("line {}: {}", number, problem),
                      "write \"#pragma property NAME TYPE DEFAULT\" as docs/content.md shows");
    };
    // The two leading words, the name and the type make four; the default may be left out.
    if (words.size() < 4) fail("a property needs a name and a type");
    engine::ShaderProperty& property = properties.emplace_back();
    property.name = words[2];
    const auto type = std::find_if(kPropertyTypes.begin(), kPropertyTypes.end(),
                                   [&](const auto& entry) { return entry.first == words[3]; });
    if (type == kPropertyTypes.end()) fail(fmt::format("\"{}\" is no property type", words[3]));
    property.type = type->second;
    std::vector<float> numbers;
    for (size_t i = 4; i < words.size(); ++i) {
      // A texture's default is a word, which the number parser would refuse.
      if (property.type == engine::ShaderPropertyType::Texture) break;
      char* end = nullptr;
      const float value = std::strtof(words[i].c_str(), &end);
      // Three refusals in one: no digits read at all, text left over after the number ("0.5f"
      // stops at the "f"), and values that are not finite, which covers "inf", "nan" and numbers
      // too large for a float, such as "1e99".
      if (end == words[i].c_str() || *end != '\0' || !std::isfinite(value)) {
        fail(fmt::format("\"{}\" is no number", words[i]));
      }
      numbers.push_back(value);
    }
    switch (property.type) {
      case engine::ShaderPropertyType::Float:
      case engine::ShaderPropertyType::Range:
        property.value.x = numbers.empty() ? 0 : numbers[0];
        // The ends come after the default, so "Range 0.5 0 1" gives the value 0.5 and the range 0
        // to 1. With fewer than three numbers the range stays as ShaderProperty sets it up.
        if (property.type == engine::ShaderPropertyType::Range && numbers.size() >= 3) {
          property.range = {numbers[1], numbers[2]};
        }
        break;
      case engine::ShaderPropertyType::Color:
      case engine::ShaderPropertyType::Vector: {
        // The starting value fills in components that are left out: "Color 1 0 0" becomes (1, 0,
        // 0, 1), opaque, while "Vector 1 0 0" becomes (1, 0, 0, 0).
        property.value = property.type == engine::ShaderPropertyType::Color ? Vector4(1) : Vector4(0);
        // Must come before the loop, which writes into a vector of four components.
        if (numbers.size() > 4) fail("a colour or vector has at most four numbers");
        for (size_t i = 0; i < numbers.size(); ++i) property.value[static_cast<int>(i)] = numbers[i];
        break;
      }
      case engine::ShaderPropertyType::Texture:
        // Words after the fifth are not looked at, and a texture property without a default counts
        // as white.
        property.texture = words.size() > 4 ? words[4] : "white";
        if (property.texture != "white" && property.texture != "black" && property.texture != "grey" &&
            property.texture != "bump") {
          fail(fmt::format("\"{}\" is no default texture; use white, black, grey or bump", property.texture));
        }
        break;
    }
  }
  return properties;
}

// "ui/common.ab:UI/bg.png": an asset of a bundle named with it.
bool NamesBundle(std::string_view reference) {
  // The first colon decides, and what stands before it must end in ".ab". Text such as
  // "note:UI/bg.png" therefore counts as a plain string, not as a reference into a bundle.
  const size_t colon = reference.find(':');
  return colon != std::string_view::npos && reference.substr(0, colon).ends_with(".ab");
}

// A sprite over the whole `width` x `height` picture, or over its "rect", with the other sprite settings.
void ReadSprite(const JsonField& settings, int width, int height, engine::Sprite& sprite) {
  // Set first, so that a picture without "rect" becomes one sprite covering all of it. Pivot and
  // border likewise keep the values that Sprite starts with unless the settings give them.
  sprite.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  if (settings["rect"].present()) {
    const std::vector<float> r = settings["rect"].Numbers(4);
    sprite.rect = {r[0], r[1], r[2], r[3]};
    // The far edges may touch the picture's but not pass them. In a 64 x 32 picture [48, 0, 16,
    // 32] fits, since 48 + 16 = 64, while [50, 0, 16, 32] reaches 66 and is refused. An empty
    // width or height is refused too.
    if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > width || r[1] + r[3] > height) {
      settings["rect"].Fail(fmt::format("lies outside the {} x {} picture", width, height),
                            "give x, y, width and height inside the picture");
    }
  }
  if (settings["pivot"].present()) {
    const std::vector<float> p = settings["pivot"].Numbers(2);
    sprite.pivot = {p[0], p[1]};
  }
  if (settings["border"].present()) {
    const std::vector<float> b = settings["border"].Numbers(4);
    sprite.border = {b[0], b[1], b[2], b[3]};
  }
  sprite.pixels_per_unit = settings["pixelsPerUnit"].Float(100);
  if (sprite.pixels_per_unit <= 0)
    settings["pixelsPerUnit"].Fail("is not above 0", "write a positive number");
  // ImportSprite overrides this after the call, and its key check does not accept "packed" in a
  // .sprite file.
  sprite.packed = settings["packed"].Bool(false);
}

// The folder whose ".asset" files are post-processing profiles.
constexpr std::string_view kProfileFolder = "PostProcessProfile/";

}  // namespace

// Goes by the path alone, without opening the file. An extension that no test knows makes the file
// Text, so a new kind needs its own test above that last return. A picture's settings file comes
// out as Data here; IsSettingsFile is what tells it apart.
AssetKind KindOfFile(const std::string& path) {
  const std::string extension = Extension(path);
  if (IsPicture(path)) return AssetKind::Texture;
  if (extension == ".ttf" || extension == ".otf") return AssetKind::Font;
  if (extension == ".mat") return AssetKind::Material;
  if (extension == ".sprite") return AssetKind::Sprite;
  if (extension == ".shader") return AssetKind::Shader;
  if (extension == ".mesh") return AssetKind::Mesh;
  if (extension == ".template") return AssetKind::Template;
  if (extension == ".scene") return AssetKind::Scene;
  if (extension == ".anim") return AssetKind::AnimationClip;
  if (extension == ".controller") return AssetKind::AnimatorController;
  if (extension == ".navmesh") return AssetKind::NavMeshData;
  if (extension == ".timeline") return AssetKind::Timeline;
  if (IsSound(path)) return AssetKind::AudioClip;
  // Post-processing profiles keep the data form and live in a folder of that name.
  if (extension == ".asset" && path.find(kProfileFolder) != std::string::npos)
    return AssetKind::PostProcessProfile;
  // An ".asset" file gets this far only outside the profile folder:
  // "PostProcessProfile/night.asset" is a profile and "Config/night.asset" is data. The more
  // specific test has to stay above this one.
  if (extension == ".json" || extension == ".asset") return AssetKind::Data;
  return AssetKind::Text;
}

// The picture must be in the list as well: "UI/bg.png.json" without a "UI/bg.png" is ordinary data
// and is imported as such. `all_paths` must be sorted for the binary search.
bool IsSettingsFile(const std::string& path, const std::vector<std::string>& all_paths) {
  if (!path.ends_with(kSettingsSuffix)) return false;
  const std::string picture = path.substr(0, path.size() - kSettingsSuffix.size());
  return IsPicture(picture) && std::binary_search(all_paths.begin(), all_paths.end(), picture);
}

// `display_root` is joined to paths as it is, with no separator put between, so it has to end in a
// slash for messages to read as paths. The path list and the shader map start out empty and are
// filled by ImportAll.
AssetImporter::AssetImporter(std::filesystem::path root, std::string display_root, Naming naming)
    : root_(std::move(root)), display_root_(std::move(display_root)), naming_(naming) {}

// Under kResource "UI/bg.png" is recorded as "UI/bg", and a scene keeps its folder:
// "Maps/town.scene" becomes "Maps/town". Otherwise the picture becomes
// "Assets/RawResources/UI/bg.png" and the scene plain "town". Names are not unique across kinds,
// so a record is identified by kind and name together.
std::string AssetImporter::RecordName(const std::string& path, AssetKind kind) const {
  if (naming_ == Naming::kResource) return WithoutExtension(path);
  // Scenes are opened by name.
  if (kind == AssetKind::Scene) return FileStem(path);
  return std::string(kAssetPrefix) + path;
}

// Opened as binary, so that no platform changes line ends or stops early inside pictures and
// sounds.
Bytes AssetImporter::ReadFile(const std::string& path) const {
  std::ifstream in(root_ / path, std::ios::binary);
  if (!in) throw PackError(display_root_ + path, "", "cannot be read", "check that the file may be read");
  std::stringstream text;
  // With an empty file this puts the text stream into its failed state, but its string is still
  // "", so the result is an empty list of bytes and not an error.
  text << in.rdbuf();
  return BytesOf(text.str());
}

// Works in two passes over the same list, because a material may come before the shader it names.
// Both members are replaced at the start, so a second call begins afresh. The first error ends the
// whole import, and no assets are returned.
std::vector<ImportedAsset> AssetImporter::ImportAll() {
  paths_ = ListFiles(root_);

  // Materials name their shader; find which file declares each name before reading materials.
  shader_paths_.clear();
  // Parsed here for the name alone, without asking for problems; ImportShader parses the file
  // again and reports them.
  for (const std::string& path : paths_) {
    if (KindOfFile(path) != AssetKind::Shader) continue;
    const Bytes bytes = ReadFile(path);
    const std::string name =
        engine::ShaderSource::Parse(
            FileStem(path), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
            .name;
    // emplace leaves an existing entry in place, so on a clash `at` is the file that came first
    // and the message can name both. Without this check, a material's shader would depend on the
    // order of the files.
    const auto [at, added] = shader_paths_.emplace(name, path);
    if (!added) {
      throw PackError(display_root_ + path, "",
                      fmt::format("names its shader \"{}\", as {}{} does", name, display_root_, at->second),
                      "give every shader its own name with \"#pragma name\"");
    }
  }

  std::vector<ImportedAsset> assets;
  for (const std::string& path : paths_) {
    // A settings file yields no asset of its own; ImportPicture reads it together with its
    // picture.
    if (!IsSettingsFile(path, paths_)) assets.push_back(Import(path));
  }
  return assets;
}

// The path, display name and kind are set before a handler runs, since the handlers take them from
// the asset and append to its records. A kind that needs checking or conversion must have its own
// case, or it falls to the default and is stored as raw bytes.
ImportedAsset AssetImporter::Import(const std::string& path) {
  ImportedAsset asset{path, display_root_ + path, KindOfFile(path), {}};
  switch (asset.kind) {
    case AssetKind::Texture:
      ImportPicture(asset);
      break;
    case AssetKind::Material:
      ImportMaterial(asset);
      break;
    case AssetKind::Sprite:
      ImportSprite(asset);
      break;
    case AssetKind::Shader:
      ImportShader(asset);
      break;
    case AssetKind::Mesh:
      ImportMesh(asset);
      break;
    case AssetKind::Template:
    case AssetKind::Scene:
      ImportJsonWithReferences(asset);
      break;
    case AssetKind::AnimationClip:
    case AssetKind::AnimatorController:
    case AssetKind::NavMeshData:
    case AssetKind::Timeline:
      ImportWorldAsset(asset);
      break;
    case AssetKind::AudioClip: {
      Bytes bytes = ReadFile(path);
      // The decoded sound is thrown away: decoding serves as the check, and the record keeps the
      // encoded bytes as they were read.
      if (!engine::DecodeSound(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        throw PackError(asset.display, "", "is no WAV, FLAC or Ogg Vorbis sound that can be read",
                        "save it again in one of these forms, under ten minutes long");
      }
      asset.records.push_back({asset.kind, RecordName(path, asset.kind), std::move(bytes), {}});
      break;
    }
    case AssetKind::Data:
    case AssetKind::PostProcessProfile: {
      Bytes bytes = ReadFile(path);
      // The parsed value is dropped and the record carries the file's own bytes, so spacing and
      // the order of keys stay as in the source.
      ReadJsonFile(root_ / path, asset.display);  // refuses what no reader could parse
      asset.records.push_back({asset.kind, RecordName(path, asset.kind), std::move(bytes), {}});
      break;
    }
    default:
      // Fonts and plain text arrive here and are stored without a look at what they contain.
      asset.records.push_back({asset.kind, RecordName(path, asset.kind), ReadFile(path), {}});
  }
  return asset;
}

// Yields a texture record and, unless the settings say otherwise, a sprite record beside it. The
// picture is decoded to prove that it can be read and to learn its size for the sprite's
// rectangle; the texture record is written from the encoded bytes.
void AssetImporter::ImportPicture(ImportedAsset& asset) {
  const Bytes encoded = ReadFile(asset.path);
  engine::Texture::Picture picture;
  if (!engine::Texture::Decode(encoded, picture)) {
    throw PackError(asset.display, "", "is no PNG or JPEG picture that can be read",
                    "save it again as PNG or JPEG");
  }

  const std::string settings_path = asset.path + std::string(kSettingsSuffix);
  const std::string settings_display = display_root_ + settings_path;
  // Without a settings file an empty object takes its place, so the code below finds the fields
  // absent and uses the defaults instead of needing a second path.
  const Json settings_json = std::binary_search(paths_.begin(), paths_.end(), settings_path)
                                 ? ReadJsonFile(root_ / settings_path, settings_display)
                                 : Json::object();
  const JsonField settings(settings_json, settings_display);
  // Unknown keys are refused because the reads below would pass over them: a misspelt "warpU"
  // would otherwise leave the default in force without a word.
  for (const std::string& key : settings.Keys()) {
    static constexpr std::array<std::string_view, 11> kKeys = {"filter",  "wrap",          "wrapU", "wrapV",
                                                               "mipmaps", "sprite",        "rect",  "pivot",
                                                               "border",  "pixelsPerUnit", "packed"};
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
      settings[key].Fail(
          "is no picture setting",
          "use filter, wrap, wrapU, wrapV, mipmaps, sprite, rect, pivot, border, pixelsPerUnit or packed");
    }
  }

  engine::Texture texture;
  texture.filter = EnumNamed(settings["filter"], kFilters, engine::FilterMode::Bilinear);
  // Serves as the fallback for both directions. With "wrap": "Clamp" and "wrapV": "Repeat", U is
  // clamped and V repeats; with neither given, both repeat.
  const engine::WrapMode wrap = EnumNamed(settings["wrap"], kWraps, engine::WrapMode::Repeat);
  texture.wrap_u = EnumNamed(settings["wrapU"], kWraps, wrap);
  texture.wrap_v = EnumNamed(settings["wrapV"], kWraps, wrap);
  texture.mipmaps = settings["mipmaps"].Bool(false);
  const std::string name = RecordName(asset.path, AssetKind::Texture);
  asset.records.push_back({AssetKind::Texture, name, engine::WriteTextureRecord(texture, encoded), {}});
  // A picture is a sprite too unless "sprite" is false. In that case "rect", "pivot" and the other
  // sprite settings pass the key check above but are not read.
  if (!settings["sprite"].Bool(true)) return;

  engine::Sprite sprite;
  ReadSprite(settings, picture.width, picture.height, sprite);
  // Has the same name as the texture record and differs from it by kind. The reference gives the
  // picture's source path, not its record name.
  asset.records.push_back(
      {AssetKind::Sprite, name, engine::WriteSpriteRecord(sprite), {{asset.path, AssetKind::Texture}}});
}

// Cuts a sprite out of a picture that is a source file of its own, so this asset gets a sprite
// record and a reference to the sheet, but no texture record.
void AssetImporter::ImportSprite(ImportedAsset& asset) {
  const Json json = ReadJsonFile(root_ / asset.path, asset.display);
  const JsonField root(json, asset.display);
  for (const std::string& key : root.Keys()) {
    static constexpr std::array<std::string_view, 5> kKeys = {"sheet", "rect", "pivot", "border",
                                                              "pixelsPerUnit"};
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
      root[key].Fail("is no sprite setting", "use sheet, rect, pivot, border or pixelsPerUnit");
  }
  const std::string named = root["sheet"].String();
  // FindAsset gives back the full source path, so under kResource the sheet may be named without
  // its extension and the reference still points at the file.
  const std::string sheet = FindAsset(named);
  if (sheet.empty() || !IsPicture(sheet)) {
    root["sheet"].Fail(fmt::format("\"{}\" names no picture among the sources", named),
                       "name the PNG or JPEG the sprite is cut from");
  }
  // ReadSprite would take the whole sheet when there is no rectangle, so the requirement has to be
  // enforced before it is called.
  if (!root["rect"].present())
    root["rect"].Fail("is missing", "give x, y, width and height inside the sheet");
  // The sheet's header is enough here: the sheet itself is decoded, and refused if it must be, as a texture.
  int width = 0, height = 0;
  if (!engine::Texture::ReadSize(ReadFile(sheet), width, height))
    throw PackError(display_root_ + sheet, "", "is no PNG or JPEG picture that can be read",
                    "save it again as PNG or JPEG");
  engine::Sprite sprite;
  ReadSprite(root, width, height, sprite);
  // Must follow ReadSprite, which sets the field to false when the settings lack it.
  sprite.packed = true;  // other sprites may be cut from the same sheet
  asset.records.push_back({AssetKind::Sprite,
                           RecordName(asset.path, AssetKind::Sprite),
                           engine::WriteSpriteRecord(sprite),
                           {{sheet, AssetKind::Texture}}});
}

// Splits a material into its values and its links. Values go into Material; the shader and
// textures go into the references, and MaterialLinks holds their positions in that list. The order
// of the references must therefore not change once a link has been made.
void AssetImporter::ImportMaterial(ImportedAsset& asset) {
  const Json json = ReadJsonFile(root_ / asset.path, asset.display);
  const JsonField root(json, asset.display);
  for (const std::string& key : root.Keys()) {
    static constexpr std::array<std::string_view, 7> kKeys = {"shader", "renderQueue", "keywords", "floats",
                                                              "colors", "vectors",     "textures"};
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
      root[key].Fail("is no material setting",
                     "use shader, renderQueue, keywords, floats, colors, vectors or textures");
    }
  }

  engine::Material material;
  engine::MaterialLinks links;
  std::vector<PendingReference> references;
  // Returns the position of the new entry, counted from 0. Entries are not merged: two slots that
  // use the same picture get two references.
  const auto link = [&](const std::string& path, AssetKind kind) {
    references.push_back({path, kind});
    return static_cast<int>(references.size() - 1);
  };

  material.shader_name = root["shader"].String();
  // Sources are searched first, so a shader file that has the name of a built-in one is used in
  // its place. A built-in shader gets no reference, and links.shader keeps its starting value.
  if (const auto shader = shader_paths_.find(material.shader_name); shader != shader_paths_.end()) {
    links.shader = link(shader->second, AssetKind::Shader);
  } else if (!engine::BuiltinShaderCode(material.shader_name)) {
    root["shader"].Fail(fmt::format("\"{}\" is the name of no shader among the sources, nor of one built in",
                                    material.shader_name),
                        "name a shader by its \"#pragma name\", or add the shader's file");
  }
  material.render_queue = root["renderQueue"].Int(engine::Material::kQueueFromShader);
  for (size_t i = 0; i < root["keywords"].size(); ++i) material.keywords.insert(root["keywords"][i].String());
  for (const std::string& key : root["floats"].Keys()) material.floats[key] = root["floats"][key].Float();
  for (const std::string& key : root["colors"].Keys()) material.colors[key] = ColorOf(root["colors"][key]);
  for (const std::string& key : root["vectors"].Keys())
    material.vectors[key] = VectorOf(root["vectors"][key]);
  for (const std::string& key : root["textures"].Keys()) {
    const JsonField field = root["textures"][key];
    // Indexing creates the slot, so it is part of the material even if one of the tests below
    // leaves it without a texture.
    engine::TextureSlot& slot = material.textures[key];
    if (!field.present()) continue;  // a slot left empty on purpose
    // A slot is either a path by itself or an object with "texture", "scale" and "offset"; after
    // this step both forms are read through `texture`.
    const bool placed = field.json().is_object();
    const JsonField texture = placed ? field["texture"] : field;
    if (placed) {
      if (field["scale"].present()) slot.scale = Vector2(VectorOf(field["scale"]));
      if (field["offset"].present()) slot.offset = Vector2(VectorOf(field["offset"]));
    }
    // An object without a texture still keeps the scale and offset read above.
    if (!texture.present()) continue;
    const std::string path = texture.String();
    // Looks for the exact path and does not go through FindAsset, so a texture needs its extension
    // here even under kResource.
    if (!std::binary_search(paths_.begin(), paths_.end(), path) || KindOfFile(path) != AssetKind::Texture) {
      texture.Fail(fmt::format("\"{}\" is no picture among the sources", path),
                   fmt::format("name a PNG or JPEG file by its path under {}", display_root_));
    }
    links.textures[key] = link(path, AssetKind::Texture);
  }
  // The links hold positions and not pointers, so moving the references out afterwards does not
  // disturb the record.
  asset.records.push_back({AssetKind::Material, RecordName(asset.path, AssetKind::Material),
                           engine::WriteMaterialRecord(material, links), std::move(references)});
}

// Stores the source text with the name and properties read from it. The name comes from the same
// Parse call on the same stem as in ImportAll, so it agrees with the key by which materials find
// this file.
void AssetImporter::ImportShader(ImportedAsset& asset) {
  const Bytes bytes = ReadFile(asset.path);
  engine::Shader shader;
  shader.source.assign(bytes.begin(), bytes.end());
  std::vector<std::string> problems;
  const engine::ShaderSource parsed =
      engine::ShaderSource::Parse(FileStem(asset.path), shader.source, &problems);
  // An author sees one problem at a time: the first is reported and the rest are dropped.
  if (!problems.empty()) {
    throw PackError(asset.display, "",
                    fmt::format("has a pragma that cannot be read: \"{}\"", problems.front()),
                    "correct it as docs/content.md shows");
  }
  shader.set_name(parsed.name);
  shader.properties = ReadShaderProperties(shader.source, asset.display);
  asset.records.push_back(
      {AssetKind::Shader, RecordName(asset.path, AssetKind::Shader), engine::WriteShaderRecord(shader), {}});
}

// Reads the vertex streams and joins the triangle lists into one index array, then adds the skin.
// The finished mesh is checked as a whole, since its streams have to agree with one another.
void AssetImporter::ImportMesh(ImportedAsset& asset) {
  const Json json = ReadJsonFile(root_ / asset.path, asset.display);
  const JsonField root(json, asset.display);
  CheckKeys(root, std::array<std::string_view, 7>{"positions", "normals", "uvs", "colors", "subMeshes",
                                                  "bindPoses", "boneWeights"});
  engine::Mesh mesh;
  // `width` is how many numbers an element must have, so the callbacks can index their vector
  // without a test. An empty list adds nothing.
  const auto stream = [&](const char* key, size_t width, auto&& add) {
    const JsonField list = root[key];
    for (size_t i = 0; i < list.size(); ++i) add(list[i].Numbers(width));
  };
  stream("positions", 3, [&](const std::vector<float>& v) { mesh.positions.push_back({v[0], v[1], v[2]}); });
  stream("normals", 3, [&](const std::vector<float>& v) { mesh.normals.push_back({v[0], v[1], v[2]}); });
  stream("uvs", 2, [&](const std::vector<float>& v) { mesh.uvs.push_back({v[0], v[1]}); });
  const JsonField colors = root["colors"];
  // Goes through ColorOf instead of `stream`, so that vertex colours may be texts as well as lists
  // of three or four numbers.
  for (size_t i = 0; i < colors.size(); ++i) mesh.colors.push_back(ColorOf(colors[i]));

  const JsonField sub_meshes = root["subMeshes"];
  for (size_t s = 0; s < sub_meshes.size(); ++s) {
    const JsonField indices = sub_meshes[s];
    engine::Mesh::SubMesh& sub = mesh.sub_meshes.emplace_back();
    // Taken before the indices are added, so it marks where this part begins in the shared array.
    // Lists of 6 and 3 indices give start 0 with count 6, then start 6 with count 3.
    sub.start = static_cast<uint32_t>(mesh.indices.size());
    sub.count = static_cast<uint32_t>(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
      const int index = indices[i].Int();
      // Must come before the conversion to unsigned, which would turn -1 into 4294967295.
      if (index < 0) indices[i].Fail("is below 0", "write the position of a vertex, from 0");
      mesh.indices.push_back(static_cast<uint32_t>(index));
    }
  }
  ImportSkin(root, mesh);
  // Placed after ImportSkin, so that the check sees the mesh with its skin, and before the bounds
  // are computed and the record is written.
  if (const std::string problem = mesh.Problem(); !problem.empty()) {
    root.Fail(problem, "give every stream one value per position and whole triangles of existing vertices");
  }
  mesh.RecalculateBounds();
  asset.records.push_back(
      {AssetKind::Mesh, RecordName(asset.path, AssetKind::Mesh), engine::WriteMeshRecord(mesh), {}});
}

// Handles the four kinds whose converters are separate functions. Those for controllers and
// timelines receive `clip` as a callback and put the number it returns in place of a clip's name,
// while the references collect here.
void AssetImporter::ImportWorldAsset(ImportedAsset& asset) {
  const Json json = ReadJsonFile(root_ / asset.path, asset.display);
  const JsonField root(json, asset.display);
  std::vector<PendingReference> references;
  // A clip that a state or a track plays: one reference each, in the order first named.
  const auto clip = [&](const JsonField& field) {
    const std::string path = FindAsset(field.String());
    if (path.empty() || KindOfFile(path) != AssetKind::AnimationClip)
      field.Fail(fmt::format("\"{}\" is no clip among the sources", field.String()),
                 fmt::format("name an .anim file by its path under {}", display_root_));
    // A clip named again reuses its first entry, unlike a material's textures: naming walk, run
    // and walk gives 0, 1 and 0, with two references.
    for (size_t i = 0; i < references.size(); ++i)
      if (references[i].asset_path == path) return static_cast<int>(i);
    references.push_back({path, AssetKind::AnimationClip});
    return static_cast<int>(references.size() - 1);
  };
  Bytes record;
  switch (asset.kind) {
    case AssetKind::AnimationClip:
      record = ImportAnimationClip(root, FileStem(asset.path));
      break;
    case AssetKind::AnimatorController:
      record = ImportAnimatorController(root, clip);
      break;
    case AssetKind::Timeline:
      record = ImportTimeline(root, clip);
      break;
    default:
      // Import sends four kinds here and three have cases above, so this is the navigation mesh.
      // Another kind sent here would be read as one too, unless it gets its own case.
      record = ImportNavMesh(root);
  }
  asset.records.push_back(
      {asset.kind, RecordName(asset.path, asset.kind), std::move(record), std::move(references)});
}

// Walks the whole document for strings that name assets, then has CheckObjects build it once, and
// stores the parsed JSON written out again, so the record does not keep the source's spacing.
void AssetImporter::ImportJsonWithReferences(ImportedAsset& asset) {
  const Json json = ReadJsonFile(root_ / asset.path, asset.display);
  std::vector<PendingReference> references;
  std::set<std::string> seen;

  // Content names an asset by its path, "UI/bg.png", or as "ui/common.ab:UI/bg.png"; which fields hold
  // such names only the classes know, so every string that names an asset of the tree counts. A string
  // that merely looks like one costs a reference that the loader never asks for.
  const auto visit = [&](auto& self, const Json& value) -> void {
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      // Compares whole strings, so a repeated text is handled once, but "UI/bg.png" and
      // "ui/common.ab:UI/bg.png" count as two and give two references, one without a bundle and
      // one with.
      if (!seen.insert(text).second) return;
      std::string bundle;
      std::string path = text;
      if (NamesBundle(text)) {
        const size_t colon = text.find(':');
        bundle = text.substr(0, colon);
        path = text.substr(colon + 1);
      }
      std::string found = FindAsset(path);
      if (found.empty()) {
        // A name with a bundle may point to content outside this tree, so it is kept as written
        // for a later step to resolve. Without a bundle, a string that matches no file is taken
        // for ordinary text.
        if (!bundle.empty()) references.push_back({path, AssetKind::Any, bundle});
        return;
      }
      // Stores the path that was found, not the one written: under kResource "UI/bg" is stored
      // with its extension. The kind stays open because a bare string does not tell which one the
      // field wants.
      references.push_back({found, AssetKind::Any, bundle});
    } else if (value.is_object()) {
      // Keys are not examined, so a path used as a key makes no reference.
      for (const auto& [key, inner] : value.items()) self(self, inner);
    } else if (value.is_array()) {
      for (const Json& inner : value) self(self, inner);
    }
  };
  visit(visit, json);
  // Throws if the content cannot be built, so no record is added for it.
  CheckObjects(asset, json);
  asset.records.push_back(
      {asset.kind, RecordName(asset.path, asset.kind), BytesOf(json.dump()), std::move(references)});
}

// Builds the template or scene as the client will, so that an unknown class, a misspelt field, a value of the
// wrong type or a path to nothing is found now. Assets the content names stand in as empty ones of the class
// the field asks for; that they exist is the reference scan's business.
void AssetImporter::CheckObjects(const ImportedAsset& asset, const Json& json) const {
  std::vector<engine::Asset*> stand_ins;
  // Set where a bare path fails, so that the final error can advise about paths instead of the
  // object form.
  bool names_nothing = false;
  const engine::AssetResolver resolve = [&](std::string_view reference, const engine::ClassInfo& type) {
    // A reference that names its bundle may point outside these sources; a bare path names a file here.
    if (!NamesBundle(reference) && FindAsset(std::string(reference)).empty()) {
      names_nothing = true;
      throw Error("\"{}\" names no file among the sources", reference);
    }
    // Creates an object of whatever class the field asks for. If that is no Asset, the cast gives
    // null, the object is deleted at once and the reference is refused.
    engine::Object* made = type.Create();
    if (auto* stand_in = dynamic_cast<engine::Asset*>(made)) {
      stand_ins.push_back(stand_in);
      return made;
    }
    delete made;
    throw Error("\"{}\" names a {}, which content cannot refer to", reference, type.name());
  };
  engine::Asset* built = nullptr;
  std::string problem;
  try {
    if (asset.kind == AssetKind::Template)
      built = engine::Template::FromContent(asset.path, json, resolve);
    else
      built = engine::SceneAsset::FromContent(asset.path, json, resolve);
  } catch (const std::exception& error) {
    // Kept as text and not thrown on, so that the cleanup below runs on failure as well.
    problem = error.what();
  }
  engine::Asset::Unload(built);
  for (engine::Asset* stand_in : stand_ins) engine::Asset::Unload(stand_in);
  engine::FreeDestroyedObjects();
  if (names_nothing)
    throw PackError(asset.display, "", problem,
                    fmt::format("name a file by its path under {}", display_root_));
  if (!problem.empty())
    throw PackError(asset.display, "", problem, "correct it as docs/content.md describes the object form");
}

// Gives the full source path for a name, or "" if there is none. An exact path wins over a name
// without extension, and settings files are left out, since they yield no asset that could be
// referred to.
std::string AssetImporter::FindAsset(const std::string& path) const {
  if (path.empty()) return "";
  if (std::binary_search(paths_.begin(), paths_.end(), path) && !IsSettingsFile(path, paths_)) return path;
  if (naming_ == Naming::kResource) {
    // Packaged resources are named without their extension.
    for (const std::string& candidate : paths_) {
      // Takes the first match in list order, so where two files differ by extension alone, the
      // earlier one is found.
      if (WithoutExtension(candidate) == path && !IsSettingsFile(candidate, paths_)) return candidate;
    }
  }
  return "";
}

}  // namespace ormo::pack
