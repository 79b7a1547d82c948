/*
 * Turns the packed bytes of a sound bank into plain structs and back, and evaluates the parameter
 * curves they hold. Reading checks the fixed head, parses the JSON header, then cuts the encoded
 * sounds from the bytes behind it in the order the header lists them. That order and the listed
 * sizes are the only record of where a sound lies. Sounds are read before events, because an
 * event's sound indices are checked against them and its length comes from theirs. The small typed
 * readers share one rule: an absent key takes a default unless it is required, and a present key
 * of the wrong type raises BankError through Fail.
 */
#include "engine/audio/sound_bank.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/data/json.h"

namespace ormo::engine {
namespace {

constexpr std::string_view kMagic = "OSB1";
constexpr size_t kHeadSize = 8;  // magic and header size
// Bounds on what a bank may declare, far above any real bank, so that a damaged count cannot make the reader
// allocate without limit.
constexpr size_t kMaxEntries = 1 << 16;

// Never returns, so the readers below can use a value straight after the check that would have
// refused it.
[[noreturn]] void Fail(std::string_view what) { throw BankError("the sound bank {}", what); }

float Number(const Json& object, const char* key, float fallback, float low, float high) {
  const auto found = object.find(key);
  if (found == object.end()) return fallback;
  if (!found->is_number()) Fail(fmt::format("gives \"{}\" as no number", key));
  const double value = found->get<double>();
  if (!std::isfinite(value) || value < low || value > high)
    Fail(fmt::format("gives \"{}\" as {}, outside {} to {}", key, value, low, high));
  return static_cast<float>(value);
}

// An absent optional key and an empty text both come back as an empty string. A required key must
// be there, but its text may be empty.
std::string Text(const Json& object, const char* key, bool required) {
  const auto found = object.find(key);
  if (found == object.end()) {
    if (required) Fail(fmt::format("lacks \"{}\"", key));
    return {};
  }
  if (!found->is_string()) Fail(fmt::format("gives \"{}\" as no text", key));
  return found->get<std::string>();
}

bool Flag(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return false;
  if (!found->is_boolean()) Fail(fmt::format("gives \"{}\" as no true or false", key));
  return found->get<bool>();
}

// Returns a reference into the object, so the object must outlive the loop over it. The shared
// empty array is static for the same reason: an absent key also needs something that lasts. A list
// of more than 65536 entries is refused with the same message as a value that is no list.
const Json& List(const Json& object, const char* key) {
  static const Json empty = Json::array();
  const auto found = object.find(key);
  if (found == object.end()) return empty;
  if (!found->is_array() || found->size() > kMaxEntries) Fail(fmt::format("gives \"{}\" as no list", key));
  return *found;
}

// Points may share an x, which makes a step: (0, 1), (5, 1), (5, 0) is accepted, while (5, 1), (4,
// 0) raises. EvaluateCurve relies on this ascending order.
BankCurve ReadCurve(const Json& object, const char* key) {
  BankCurve curve;
  for (const Json& point : List(object, key)) {
    if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
      Fail(fmt::format("has a point of \"{}\" that is no pair of numbers", key));
    const Vector2 p(point[0].get<float>(), point[1].get<float>());
    // The finite test comes after narrowing to float, so it also catches a double that became
    // infinite, and NaN, which the order comparison would let through.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || (!curve.empty() && p.x < curve.back().x))
      Fail(fmt::format("has the points of \"{}\" out of order", key));
    curve.push_back(p);
  }
  return curve;
}

Json WriteCurve(const BankCurve& curve) {
  Json points = Json::array();
  for (const Vector2& p : curve) points.push_back({p.x, p.y});
  return points;
}

// The sounds must already be read in full, since each index is used at once to look up a length.
// The event's own length is not in the header: sounds of 1.5 and 2 seconds give an event of 2
// seconds, and an event without sounds keeps 0.
BankEvent ReadEvent(const Json& json, size_t sound_count, const std::vector<BankSound>& sounds) {
  if (!json.is_object()) Fail("has an event that is no object");
  BankEvent event;
  event.path = Text(json, "path", true);
  for (const Json& index : List(json, "sounds")) {
    // Compared in 64 bits before narrowing to int, as an index of 4294967296 would otherwise wrap
    // to 0 and name the first sound.
    if (!index.is_number_integer() || index.get<int64_t>() < 0 ||
        index.get<int64_t>() >= static_cast<int64_t>(sound_count))
      Fail(fmt::format("has event {} name a sound it lacks", event.path));
    event.sounds.push_back(index.get<int>());
    event.length = std::max(event.length, sounds[event.sounds.back()].length);
  }
  event.loop = Flag(json, "loop");
  event.volume = Number(json, "volume", 1, 0, 16);
  event.pitch = Number(json, "pitch", 1, 0.01f, 16);
  event.spatial = Flag(json, "spatial");
  event.min_distance = Number(json, "minDistance", 1, 0, 1e6f);
  event.max_distance = Number(json, "maxDistance", 40, event.min_distance, 1e6f);
  event.fade_in = Number(json, "fadeIn", 0, 0, 3600);
  event.fade_out = Number(json, "fadeOut", 0, 0, 3600);
  event.bus = Text(json, "bus", false);
  for (const Json& p : List(json, "parameters")) {
    if (!p.is_object()) Fail("has a parameter that is no object");
    BankParameter& parameter = event.parameters.emplace_back();
    parameter.name = Text(p, "name", true);
    parameter.minimum = Number(p, "min", 0, -1e6f, 1e6f);
    parameter.maximum = Number(p, "max", 1, parameter.minimum, 1e6f);
    // Without a default the parameter starts at its minimum.
    parameter.initial = Number(p, "default", parameter.minimum, parameter.minimum, parameter.maximum);
    parameter.volume = ReadCurve(p, "volume");
    parameter.pitch = ReadCurve(p, "pitch");
  }
  return event;
}

}  // namespace

SoundBankData ReadSoundBank(std::string_view bytes) {
  if (bytes.size() < kHeadSize || bytes.substr(0, 4) != kMagic) Fail("does not start as a sound bank");
  uint32_t header_size = 0;
  // Goes from the last byte to the first, so the first ends up lowest: bytes 10 01 00 00 in hex
  // give 0x110, or 272. The cast to uint8_t keeps a byte above 0x7f from being sign-extended over
  // the others.
  for (int i = 3; i >= 0; --i) header_size = header_size << 8 | static_cast<uint8_t>(bytes[4 + i]);
  // Compares with what is left after the head. The size check above keeps this subtraction from
  // wrapping.
  if (header_size > bytes.size() - kHeadSize) Fail("is cut short in its header");
  // With exceptions turned off, malformed JSON gives a discarded value, which is no object and so
  // fails the next check as a BankError.
  const Json header = Json::parse(bytes.substr(kHeadSize, header_size), nullptr, false);
  if (!header.is_object()) Fail("has a header that is no JSON object");

  SoundBankData bank;
  size_t offset = kHeadSize + header_size;
  for (const Json& s : List(header, "sounds")) {
    if (!s.is_object()) Fail("has a sound that is no object");
    BankSound& sound = bank.sounds.emplace_back();
    sound.name = Text(s, "name", false);
    sound.length = Number(s, "length", 0, 0, 1e6f);
    const auto size = s.find("size");
    // The offset never passes the end, so the subtraction cannot wrap. With 100 bytes and a header
    // of 52 the sounds start at 60: sizes 30 and 10 fit, 30 and 11 raise. Negative and fractional
    // sizes fail the unsigned test, and a size of 0 gives a sound with no bytes.
    if (size == s.end() || !size->is_number_unsigned() || size->get<uint64_t>() > bytes.size() - offset)
      Fail(fmt::format("has sound \"{}\" reach beyond its end", sound.name));
    sound.bytes.assign(bytes.substr(offset, size->get<size_t>()));
    offset += sound.bytes.size();
  }
  for (const Json& e : List(header, "events"))
    bank.events.push_back(ReadEvent(e, bank.sounds.size(), bank.sounds));
  for (const Json& s : List(header, "snapshots")) {
    if (!s.is_object()) Fail("has a snapshot that is no object");
    BankSnapshot& snapshot = bank.snapshots.emplace_back();
    snapshot.path = Text(s, "path", true);
    snapshot.fade_in = Number(s, "fadeIn", 0, 0, 3600);
    snapshot.fade_out = Number(s, "fadeOut", 0, 0, 3600);
    if (const auto buses = s.find("buses"); buses != s.end()) {
      if (!buses->is_object()) Fail("has a snapshot whose buses are no object");
      for (const auto& [path, factor] : buses->items()) {
        // There is no upper bound: 0 mutes the bus and a factor above 1 raises it.
        if (!factor.is_number() || !std::isfinite(factor.get<double>()) || factor.get<double>() < 0)
          Fail(fmt::format("has snapshot {} give bus {} no factor", snapshot.path, path));
        snapshot.buses.emplace_back(path, factor.get<float>());
      }
    }
  }
  for (const Json& bus : List(header, "buses")) {
    if (!bus.is_string()) Fail("has a bus that is no text");
    bank.buses.push_back(bus.get<std::string>());
  }
  return bank;
}

// Writes what ReadSoundBank expects, without checking ranges or indices itself. The sizes come
// from the bytes held, and an event's length is left out because reading derives it again from the
// sounds.
std::string WriteSoundBank(const SoundBankData& bank) {
  Json header = Json::object();
  Json& sounds = header["sounds"] = Json::array();
  for (const BankSound& sound : bank.sounds)
    sounds.push_back({{"name", sound.name}, {"size", sound.bytes.size()}, {"length", sound.length}});
  Json& events = header["events"] = Json::array();
  for (const BankEvent& event : bank.events) {
    Json parameters = Json::array();
    for (const BankParameter& p : event.parameters) {
      parameters.push_back({{"name", p.name},
                            {"min", p.minimum},
                            {"max", p.maximum},
                            {"default", p.initial},
                            {"volume", WriteCurve(p.volume)},
                            {"pitch", WriteCurve(p.pitch)}});
    }
    events.push_back({{"path", event.path},
                      {"sounds", event.sounds},
                      {"loop", event.loop},
                      {"volume", event.volume},
                      {"pitch", event.pitch},
                      {"spatial", event.spatial},
                      {"minDistance", event.min_distance},
                      {"maxDistance", event.max_distance},
                      {"fadeIn", event.fade_in},
                      {"fadeOut", event.fade_out},
                      {"bus", event.bus},
                      {"parameters", std::move(parameters)}});
  }
  Json& snapshots = header["snapshots"] = Json::array();
  for (const BankSnapshot& snapshot : bank.snapshots) {
    Json buses = Json::object();
    for (const auto& [path, factor] : snapshot.buses) buses[path] = factor;
    snapshots.push_back({{"path", snapshot.path},
                         {"fadeIn", snapshot.fade_in},
                         {"fadeOut", snapshot.fade_out},
                         {"buses", std::move(buses)}});
  }
  header["buses"] = bank.buses;

  const std::string text = header.dump();
  std::string out(kMagic);
  const auto size = static_cast<uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(size >> (8 * i) & 0xff));
  out += text;
  // Must follow the order of the header's list, as reading finds each sound by adding up the sizes
  // before it.
  for (const BankSound& sound : bank.sounds) out += sound.bytes;
  return out;
}

// For points (0, 0) and (10, 1), a value of 2.5 gives 0.25, -3 gives 0 and 12 gives 1.
float EvaluateCurve(const BankCurve& curve, float value) {
  if (curve.empty()) return 1;
  if (value <= curve.front().x) return curve.front().y;
  for (size_t i = 1; i < curve.size(); ++i) {
    const Vector2 a = curve[i - 1];
    const Vector2 b = curve[i];
    // The first segment whose end reaches the value wins, so a value exactly on a step takes the
    // earlier point: with (0, 1), (5, 1), (5, 0), 5 gives 1 and anything above gives 0.
    if (value <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (value - a.x) / (b.x - a.x) : b.y;
  }
  return curve.back().y;
}

}  // namespace ormo::engine
