// The parameters of a state request: a short list of values, as the facade builds them and as scripts pass
// them (a Lua array; nil is empty, and any number serves as an int or a float).
//
// Handlers read their parameters through the typed readers, which answer false for a missing or mistyped
// entry so that the handler can refuse the request. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/callback.h"
#include "engine/math/math.h"

namespace ormo::entity {

// The script-defined state's callback: (state name, event name).
using CustomStateCallback = engine::Callback<void(std::string, std::string)>;

using StateParam = std::variant<std::monostate, bool, double, std::string, Vector3, CustomStateCallback>;
using StateParams = std::vector<StateParam>;

inline StateParam IntParam(int value) { return static_cast<double>(value); }
inline StateParam FloatParam(float value) { return static_cast<double>(value); }

bool ReadParam(const StateParams& params, std::size_t index, int& out);
bool ReadParam(const StateParams& params, std::size_t index, float& out);
bool ReadParam(const StateParams& params, std::size_t index, std::string& out);
bool ReadParam(const StateParams& params, std::size_t index, Vector3& out);
bool ReadParam(const StateParams& params, std::size_t index, CustomStateCallback& out);

// A number read from a parameter slot; 0 for anything else.
float ParamNumber(const StateParam& param);
bool IsEmptyParam(const StateParam& param);

}  // namespace ormo::entity
