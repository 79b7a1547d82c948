/*
 * Reads typed values out of a request's parameter list. A reader that answers false leaves its
 * output untouched, so a default the caller put there survives.
 */
#include "entity/state/state_param.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ormo::entity {
namespace {

// Null stands for both an index past the end and an entry of another type, so the readers need one
// test. A bool is not converted to a number.
template <class T>
const T* At(const StateParams& params, std::size_t index) {
  return index < params.size() ? std::get_if<T>(&params[index]) : nullptr;
}

}  // namespace

bool ReadParam(const StateParams& params, std::size_t index, int& out) {
  const double* value = At<double>(params, index);
  if (!value || !std::isfinite(*value)) return false;
  constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  // Casting a double outside int's range is undefined, hence the clamp first: 3.9 gives 3, -3.9
  // gives -3 and 5e9 gives 2147483647.
  out = static_cast<int>(std::clamp(std::trunc(*value), kLow, kHigh));
  return true;
}

bool ReadParam(const StateParams& params, std::size_t index, float& out) {
  const double* value = At<double>(params, index);
  if (!value || !std::isfinite(*value)) return false;
  out = static_cast<float>(*value);
  return true;
}

bool ReadParam(const StateParams& params, std::size_t index, std::string& out) {
  const std::string* value = At<std::string>(params, index);
  if (!value) return false;
  out = *value;
  return true;
}

bool ReadParam(const StateParams& params, std::size_t index, Vector3& out) {
  const Vector3* value = At<Vector3>(params, index);
  if (!value || !IsFinite(*value)) return false;
  out = *value;
  return true;
}

bool ReadParam(const StateParams& params, std::size_t index, CustomStateCallback& out) {
  // Unlike in the other readers, a missing entry succeeds here; only a value of another type is
  // refused.
  if (index >= params.size() || std::holds_alternative<std::monostate>(params[index])) {
    out = {};  // a nil callback is allowed: the state then reports to nobody
    return true;
  }
  const CustomStateCallback* value = At<CustomStateCallback>(params, index);
  if (!value) return false;
  out = *value;
  return true;
}

float ParamNumber(const StateParam& param) {
  const double* value = std::get_if<double>(&param);
  // NaN and infinity also give 0, so callers get a finite input's value or zero.
  return value && std::isfinite(*value) ? static_cast<float>(*value) : 0.0f;
}

bool IsEmptyParam(const StateParam& param) { return std::holds_alternative<std::monostate>(param); }

}  // namespace ormo::entity
