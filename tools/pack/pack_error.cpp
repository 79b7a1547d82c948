/*
 * Builds the one-line text of a packing error in a helper, because the base class needs the
 * finished string in the initializer list.
 */
#include "tools/pack/pack_error.h"

#include <fmt/format.h>

namespace ormo::pack {
namespace {

std::string Line(const std::string& file, const std::string& field, const std::string& problem,
                 const std::string& remedy) {
  std::string line = file;
  // With a field the line reads: pack.json: field "raw": is missing; add it. Without one, that
  // part drops out.
  if (!field.empty()) line += fmt::format(": field \"{}\"", field);
  line += fmt::format(": {}; {}", problem, remedy);
  // One line, whatever a parser's message held.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace

PackError::PackError(const std::string& file, const std::string& field, const std::string& problem,
                     const std::string& remedy)
    : std::runtime_error(Line(file, field, problem, remedy)) {}

}  // namespace ormo::pack
