/*
 * Converts between bytes and hex text and runs shell commands for their output.
 */
#include "tests/support/hex_bytes.h"

#include <cstdio>
#include <stdexcept>

#include "engine/base/error.h"

namespace ormo::test {

std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> bytes;
  // Holds the first digit of a pair until the second arrives; -1 means none is waiting. For "1F"
  // it holds 1, then 1 << 4 | 15 gives 31. Separators do not reset it, so "1 F" is the same byte.
  int high = -1;
  for (const char c : text) {
    if (c == ' ' || c == '|' || c == '\n') continue;
    int value;
    if (c >= '0' && c <= '9') {
      value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      value = c - 'A' + 10;
    } else {
      throw Error("not a hex digit: '{}'", c);
    }
    if (high < 0) {
      high = value;
    } else {
      bytes.push_back(uint8_t(high << 4 | value));
      high = -1;
    }
  }
  // A digit still waiting at the end has no partner.
  if (high >= 0) throw Error("odd number of hex digits in \"{}\"", text);
  return bytes;
}

std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string RunCommand(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw Error("cannot run {}", command);
  std::string output;
  char chunk[4096];
  size_t read;
  while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, read);
  // The output is read to its end before pclose waits for the command. The status is the raw wait
  // status, so on Linux an exit code of 1 appears as 256.
  const int status = pclose(pipe);
  if (status != 0) throw Error("{} failed with status {}", command, status);
  return output;
}

}  // namespace ormo::test
