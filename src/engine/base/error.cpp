/*
 * Turns the exception being handled into text by rethrowing it and catching it by type, then logs
 * that text.
 */
#include "engine/base/error.h"

#include "engine/base/log.h"

namespace ormo {

std::string CurrentErrorText() {
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown error";
  }
}

void LogCurrentError(std::string_view where) noexcept {
  engine::Log::Error("{}: {}", where, CurrentErrorText());
}

}  // namespace ormo
