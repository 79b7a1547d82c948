// Byte vectors written as hex text, for tests that compare wire bytes literally.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ormo::test {

// "01 a0 FF" or "01a0ff"; spaces and '|' are ignored. Raises on anything else.
std::vector<uint8_t> Hex(std::string_view text);
// Upper-case pairs separated by single spaces.
std::string ToHex(std::span<const uint8_t> bytes);

inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Runs a shell command and answers what it printed on standard output; raises when it fails.
std::string RunCommand(const std::string& command);

}  // namespace ormo::test
