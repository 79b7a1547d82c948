// Errors are exceptions. Each boundary (component hook, routine step, thread body, callback) runs its work
// inside Guard, which turns them into a log record; the script binding turns them into Lua errors.
#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>

namespace ormo {

class Error : public std::runtime_error {
 public:
  template <class... Args>
  explicit Error(fmt::format_string<Args...> format, Args&&... args)
      : std::runtime_error(fmt::vformat(format, fmt::make_format_args(args...))) {}
};

// The text of the exception being handled. Only for use inside a catch block.
std::string CurrentErrorText();

// Logs the exception being handled as "where: text". Only for use inside a catch block.
void LogCurrentError(std::string_view where) noexcept;

// Runs `work` and answers whether it ended without an error.
template <class Work>
bool Guard(std::string_view where, Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    LogCurrentError(where);
    return false;
  }
}

}  // namespace ormo
