#include "engine/render/shader_source.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "engine/text/ascii.h"

namespace ormo::engine {
namespace {

// Splits at spaces, tabs and carriage returns, so files with Windows line ends parse alike. The
// words are views into the line, not copies; Parse relies on this to find where a name starts.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    // Blanks at the end of a line leave an empty run here, which must not become a word.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A linear search is enough for tables of ten entries or fewer. Case is ignored, and an empty
// word, which stands for a missing argument, matches no entry.
template <class T, size_t N>
std::optional<T> Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view word) {
  for (const auto& [name, value] : table)
    if (EqualsIgnoringCase(name, word)) return value;
  return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, BlendFactor>, 10> kFactors{{
    {"Zero", BlendFactor::Zero},
    {"One", BlendFactor::One},
    {"SrcColor", BlendFactor::SrcColor},
    {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
    {"SrcAlpha", BlendFactor::SrcAlpha},
    {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
    {"DstColor", BlendFactor::DstColor},
    {"OneMinusDstColor", BlendFactor::OneMinusDstColor},
    {"DstAlpha", BlendFactor::DstAlpha},
    {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
}};

constexpr std::array<std::pair<std::string_view, CompareFunction>, 8> kCompares{{
    {"Never", CompareFunction::Never},
    {"Less", CompareFunction::Less},
    {"Equal", CompareFunction::Equal},
    {"LessEqual", CompareFunction::LessEqual},
    {"Greater", CompareFunction::Greater},
    {"NotEqual", CompareFunction::NotEqual},
    {"GreaterEqual", CompareFunction::GreaterEqual},
    {"Always", CompareFunction::Always},
}};

constexpr std::array<std::pair<std::string_view, CullMode>, 3> kCulls{{
    {"Off", CullMode::Off},
    {"Front", CullMode::Front},
    {"Back", CullMode::Back},
}};

constexpr std::array<std::pair<std::string_view, int>, 5> kQueues{{
    {"Background", kQueueBackground},
    {"Geometry", kQueueGeometry},
    {"AlphaTest", kQueueAlphaTest},
    {"Transparent", kQueueTransparent},
    {"Overlay", kQueueOverlay},
}};

}  // namespace

ShaderSource ShaderSource::Parse(std::string_view name, std::string_view code,
                                 std::vector<std::string>* problems) {
  ShaderSource shader;
  shader.name = name;
  shader.code = code;
  const auto problem = [&](std::string_view line) {
    if (problems) problems->push_back(std::string(line));
  };
  size_t start = 0;
  while (start < code.size()) {
    // The last line may lack a newline; it then ends with the text, and start moves past the end
    // to stop the loop.
    size_t end = code.find('\n', start);
    if (end == std::string_view::npos) end = code.size();
    const std::string_view line = code.substr(start, end - start);
    start = end + 1;
    const auto words = Words(line);
    if (words.size() < 2 || words[0] != "#pragma") continue;
    const std::string_view key = words[1];
    // Arguments count from 0 after the key; a missing one reads as an empty view.
    const auto arg = [&](size_t i) { return i + 2 < words.size() ? words[i + 2] : std::string_view(); };
    if (key == "name" && words.size() > 2) {
      // Takes the rest of the line rather than one word, so a name may contain spaces. The
      // subtraction works because the word points into the line.
      shader.name = line.substr(size_t(arg(0).data() - line.data()));
      while (!shader.name.empty() && (shader.name.back() == '\r' || shader.name.back() == ' '))
        shader.name.pop_back();
    } else if (key == "queue") {
      const std::string_view word = arg(0);
      int value = 0;
      std::string_view rest = word;
      int offset = 0;
      // A sign at the very start belongs to a plain number, so only a later one splits off an
      // offset.
      if (const size_t plus = word.find_first_of("+-"); plus != std::string_view::npos && plus > 0) {
        rest = word.substr(0, plus);
        // from_chars accepts a minus but no plus, so a plus is stepped over. Transparent+10 gives
        // 3000 + 10 = 3010, and Geometry-5 gives 2000 - 5 = 1995.
        std::from_chars(word.data() + plus + (word[plus] == '+'), word.data() + word.size(), offset);
      }
      if (auto named = Lookup(kQueues, rest))
        shader.queue = *named + offset;
      else if (std::from_chars(word.data(), word.data() + word.size(), value).ec == std::errc())
        shader.queue = value;
      else
        problem(line);
    } else if (key == "blend") {
      if (EqualsIgnoringCase(arg(0), "off")) {
        shader.state.blend = {};
      } else if (EqualsIgnoringCase(arg(0), "alpha")) {
        shader.state.blend = BlendState::Alpha();
      } else if (EqualsIgnoringCase(arg(0), "additive")) {
        shader.state.blend = BlendState::Additive();
      } else {
        auto src = Lookup(kFactors, arg(0));
        auto dst = Lookup(kFactors, arg(1));
        if (!src || !dst) {
          problem(line);
          continue;
        }
        // Two factors serve colour and alpha alike, unless a second pair follows.
        shader.state.blend = {true, *src, *dst, *src, *dst};
        auto src_alpha = Lookup(kFactors, arg(2));
        auto dst_alpha = Lookup(kFactors, arg(3));
        // The alpha factors apply only as a pair; one alone changes nothing.
        if (src_alpha && dst_alpha) {
          shader.state.blend.src_alpha = *src_alpha;
          shader.state.blend.dst_alpha = *dst_alpha;
        }
      }
    } else if (key == "zwrite") {
      if (EqualsIgnoringCase(arg(0), "on") || EqualsIgnoringCase(arg(0), "off"))
        shader.state.depth_write = EqualsIgnoringCase(arg(0), "on");
      else
        problem(line);
    } else if (key == "ztest") {
      if (auto compare = Lookup(kCompares, arg(0)))
        shader.state.depth_test = *compare;
      else
        problem(line);
    } else if (key == "cull") {
      if (auto cull = Lookup(kCulls, arg(0)))
        shader.state.cull = *cull;
      else
        problem(line);
    } else if (key == "tag") {
      if (words.size() >= 4)
        shader.tags[std::string(arg(0))] = std::string(arg(1));
      else
        problem(line);
    } else if (key == "target") {
      const std::string_view word = arg(0);
      int value = 0;
      const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
      // The whole word must be a number: 35 is taken, but 3.5 stops at the point and is reported.
      if (error == std::errc() && end == word.data() + word.size() && value >= 0)
        shader.target = value;
      else
        problem(line);
    } else if (key == "keywords") {
      for (size_t i = 2; i < words.size(); ++i) shader.keywords.emplace_back(words[i]);
    }
  }
  return shader;
}

}  // namespace ormo::engine
