// Path patterns of the pack settings: "*" stands for any characters but "/", "**" for any characters at
// all, "?" for one character but "/". Matching is exact otherwise, case included.
#pragma once

#include <string_view>

namespace ormo::pack {

bool GlobMatch(std::string_view pattern, std::string_view path);

}  // namespace ormo::pack
