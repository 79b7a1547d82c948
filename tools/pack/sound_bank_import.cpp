/*
 * Turns each JSON description lying directly under banks/ into one text asset that holds the
 * encoded bank. ImportSoundBanks picks the descriptions, ReadBank fills the bank data from one of
 * them, and ReadEvent does the same for one event. Events refer to sounds by position: SoundFiles
 * appends each new sound to the bank being read and hands back its index, so that list may only
 * grow meanwhile. The asset list is both input and output, since it is searched for clashing
 * paths, extended and finally sorted.
 */
#include "tools/pack/sound_bank_import.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_decoder.h"
#include "tools/pack/json_field.h"
#include "tools/pack/pack_error.h"
#include "tools/pack/source_files.h"

namespace ormo::pack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBankFolder = "SoundBanks/Mobile/";
constexpr std::string_view kBankExtension = ".bytes";
constexpr std::string_view kRecordPrefix = "Assets/RawResources/";

// Refuses a key outside `known`, so a misspelt setting is reported rather than quietly replaced by
// its default. The advice lists the choices: "fadein" in a snapshot yields "use fadeIn, fadeOut,
// buses".
void CheckKeys(const JsonField& object, std::initializer_list<std::string_view> known) {
  std::string list;
  for (std::string_view key : known) list += fmt::format("{}{}", list.empty() ? "" : ", ", key);
  for (const std::string& key : object.Keys())
    if (std::find(known.begin(), known.end(), key) == known.end())
      object[key].Fail("is no setting here", "use " + list);
}

float Seconds(const JsonField& field, float fallback) {
  const float value = field.Float(fallback);
  if (value < 0) field.Fail("is below 0", "write a number of seconds from 0");
  return value;
}

// Only a smaller x than the previous point's fails, so two points may share one: [0.5, 1], [0.5,
// 2] passes, while [0.5, 1], [0.2, 2] fails at the second point. A field without points gives an
// empty curve.
engine::BankCurve Curve(const JsonField& field) {
  engine::BankCurve curve;
  for (size_t i = 0; i < field.size(); ++i) {
    const std::vector<float> point = field[i].Numbers(2);
    if (!curve.empty() && point[0] < curve.back().x)
      field[i].Fail("comes before the point above it", "list the points by rising value");
    curve.emplace_back(point[0], point[1]);
  }
  return curve;
}

// Reads the bank's sounds once each, however many events share them.
class SoundFiles {
 public:
  // Keeps a reference to `bank`, which must outlive this object.
  SoundFiles(fs::path root, engine::SoundBankData& bank) : root_(std::move(root)), bank_(bank) {}

  int Index(const JsonField& field) {
    const std::string path = field.String();
    // The lookup uses the path as the description writes it; the normalised form below only
    // decides which file is opened.
    if (const auto found = indices_.find(path); found != indices_.end()) return found->second;
    // Normalising first brings any way out to the front: "a/../../x.wav" becomes "../x.wav" and is
    // refused, while "a/../b.wav" becomes "b.wav" and passes.
    const fs::path relative = fs::path(path).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
      field.Fail(fmt::format("\"{}\" lies outside banks/", path),
                 "name a sound file by its path under banks/");
    std::ifstream in(root_ / relative, std::ios::binary);
    if (!in)
      field.Fail(fmt::format("\"{}\" is no file under banks/", path),
                 "name a sound file by its path under banks/");
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string encoded = bytes.str();
    // Decoding only proves that the file is readable and gives its length; the bank stores the
    // encoded bytes as they were read.
    const std::optional<engine::DecodedSound> sound = engine::DecodeSound(encoded);
    if (!sound || sound->frames() == 0)
      field.Fail(fmt::format("\"{}\" is no sound that can be read", path),
                 "save it as WAV, FLAC or Ogg Vorbis");
    bank_.sounds.push_back({path, std::move(encoded), static_cast<float>(sound->seconds())});
    const int index = static_cast<int>(bank_.sounds.size() - 1);
    indices_.emplace(path, index);
    return index;
  }

 private:
  fs::path root_;
  engine::SoundBankData& bank_;
  std::map<std::string, int> indices_;
};

engine::BankEvent ReadEvent(const std::string& name, const JsonField& field, SoundFiles& files) {
  CheckKeys(field, {"sounds", "loop", "volume", "pitch", "spatial", "minDistance", "maxDistance", "fadeIn",
                    "fadeOut", "bus", "parameters"});
  engine::BankEvent event;
  event.path = "event:/" + name;
  const JsonField sounds = field["sounds"];
  // A missing list and an empty one both end here, so an event that gets through has at least one
  // sound.
  if (sounds.size() == 0) sounds.Fail("names no sound", "list one or more sound files under banks/");
  for (size_t i = 0; i < sounds.size(); ++i) event.sounds.push_back(files.Index(sounds[i]));
  event.loop = field["loop"].Bool(false);
  event.volume = field["volume"].Float(1);
  event.pitch = field["pitch"].Float(1);
  if (event.volume < 0 || event.volume > 16)
    field["volume"].Fail("lies outside 0 to 16", "write a factor such as 1");
  // Unlike the volume, the pitch may not be 0.
  if (event.pitch < 0.01f || event.pitch > 16)
    field["pitch"].Fail("lies outside 0.01 to 16", "write a factor such as 1");
  event.spatial = field["spatial"].Bool(false);
  event.min_distance = field["minDistance"].Float(1);
  event.max_distance = field["maxDistance"].Float(40);
  // Defaults take part in the comparison: "minDistance" 50 on its own fails against the default
  // maximum of 40. A negative maximum needs no test of its own, as it is below any minimum that
  // passes.
  if (event.min_distance < 0 || event.max_distance < event.min_distance)
    field["maxDistance"].Fail("is below minDistance", "give 0 <= minDistance <= maxDistance");
  event.fade_in = Seconds(field["fadeIn"], 0);
  event.fade_out = Seconds(field["fadeOut"], 0);
  event.bus = field["bus"].String("");
  const JsonField parameters = field["parameters"];
  for (const std::string& key : parameters.Keys()) {
    const JsonField p = parameters[key];
    CheckKeys(p, {"min", "max", "default", "volume", "pitch"});
    engine::BankParameter& parameter = event.parameters.emplace_back();
    parameter.name = key;
    parameter.minimum = p["min"].Float(0);
    parameter.maximum = p["max"].Float(1);
    if (parameter.maximum < parameter.minimum) p["max"].Fail("is below min", "give min <= max");
    // A default outside the range is pulled in, not refused: with min 0 and max 1, a default of 3
    // becomes 1, and a missing one becomes min. std::clamp needs min <= max, so the check above
    // has to come first.
    parameter.initial =
        std::clamp(p["default"].Float(parameter.minimum), parameter.minimum, parameter.maximum);
    parameter.volume = Curve(p["volume"]);
    parameter.pitch = Curve(p["pitch"]);
  }
  return event;
}

engine::SoundBankData ReadBank(const fs::path& root, const std::string& file, const std::string& display) {
  const Json json = ReadJsonFile(root / file, display);
  const JsonField description(json, display);
  if (!json.is_object())
    description.Fail("is not an object", "write an object with events, snapshots and buses");
  CheckKeys(description, {"events", "snapshots", "buses"});
  engine::SoundBankData bank;
  // Bound to the very bank that is returned: ReadEvent adds events' sounds to it through `files`.
  SoundFiles files(root, bank);
  const JsonField events = description["events"];
  for (const std::string& name : events.Keys()) bank.events.push_back(ReadEvent(name, events[name], files));
  const JsonField snapshots = description["snapshots"];
  for (const std::string& name : snapshots.Keys()) {
    const JsonField field = snapshots[name];
    CheckKeys(field, {"fadeIn", "fadeOut", "buses"});
    engine::BankSnapshot& snapshot = bank.snapshots.emplace_back();
    snapshot.path = "snapshot:/" + name;
    snapshot.fade_in = Seconds(field["fadeIn"], 0);
    snapshot.fade_out = Seconds(field["fadeOut"], 0);
    for (const std::string& bus : field["buses"].Keys()) {
      const float factor = field["buses"][bus].Float();
      // Only the lower bound is checked here; an event's volume also has an upper one.
      if (factor < 0) field["buses"][bus].Fail("is below 0", "write a volume factor from 0");
      snapshot.buses.emplace_back(bus, factor);
    }
  }
  const JsonField buses = description["buses"];
  for (size_t i = 0; i < buses.size(); ++i) bank.buses.push_back(buses[i].String());
  return bank;
}

}  // namespace

// `assets` must already hold what "assets/" gave, or the clash check below can't see it.
void ImportSoundBanks(const fs::path& source, std::vector<ImportedAsset>& assets) {
  const fs::path root = source / "banks";
  for (const std::string& file : ListFiles(root)) {
    // A "/" in the relative path means a subfolder, so JSON files further down are not taken for
    // banks. Without a banks/ folder the list is empty and no asset is added.
    if (file.find('/') != std::string::npos || !file.ends_with(".json")) continue;
    const std::string display = "banks/" + file;
    // Drops the five characters of ".json": "city.json" gives "city" and the asset
    // "SoundBanks/Mobile/city.bytes".
    const std::string name = file.substr(0, file.size() - 5);
    const std::string path = fmt::format("{}{}{}", kBankFolder, name, kBankExtension);
    if (std::any_of(assets.begin(), assets.end(), [&](const ImportedAsset& a) { return a.path == path; })) {
      throw PackError(display, "", fmt::format("makes the asset {}, which assets/ has too", path),
                      "remove one of the two");
    }
    // The bank is read and encoded before the asset is appended, so a mistake in it leaves no
    // half-filled entry in the list.
    const std::string bytes = engine::WriteSoundBank(ReadBank(root, file, display));
    ImportedAsset& asset = assets.emplace_back();
    asset.path = path;
    asset.display = display;
    asset.kind = engine::AssetKind::Text;
    asset.records.push_back({engine::AssetKind::Text,
                             std::string(kRecordPrefix) + path,
                             engine::Bytes(bytes.begin(), bytes.end()),
                             {}});
  }
  // Sorts the whole list, not only the banks, so positions and references into `assets` taken
  // before the call no longer hold.
  std::sort(assets.begin(), assets.end(),
            [](const ImportedAsset& a, const ImportedAsset& b) { return a.path < b.path; });
}

}  // namespace ormo::pack
