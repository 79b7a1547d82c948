// Says(...): what a member does, for the script reference, as the last argument of its description line.
// Apart from the class information, so that value types described without it (curves, rectangles) can say
// it too.
#pragma once

#include <string_view>
#include <type_traits>

namespace ormo::engine {

// What a member does, for the script reference, as the last argument of its line: the names of its
// parameters (comma separated, as scripts pass them) and one line. A property's or a field's text has
// the line alone; a callback's says how it is called and when.
//   type.Method("Play", &Tween::Play, Says("delay", "starts the tween after delay seconds"));
//   type.Property("duration", &Tween::duration, Says("seconds from the start to the end"));
struct MemberText {
  std::string_view parameters;
  std::string_view line;
};
constexpr MemberText Says(std::string_view line) { return {{}, line}; }
constexpr MemberText Says(std::string_view parameters, std::string_view line) { return {parameters, line}; }
template <class T>
concept NotMemberText = !std::is_same_v<std::remove_cvref_t<T>, MemberText>;

}  // namespace ormo::engine
