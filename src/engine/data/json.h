// The one JSON type of the project: objects keep the order in which their keys were written, since content,
// resource lists and the configuration are read and written by people as well as by tools.
#pragma once

#include <nlohmann/json.hpp>

namespace ormo {

using Json = nlohmann::ordered_json;

}  // namespace ormo
