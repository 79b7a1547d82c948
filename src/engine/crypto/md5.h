// MD5 digests, whole or fed in pieces, as 32 lower-case hexadecimal digits. An Md5 belongs to one thread at
// a time; the free functions may run on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace ormo::engine {

class Md5 {
 public:
  Md5();
  ~Md5();
  Md5(Md5&&) noexcept;
  Md5& operator=(Md5&&) noexcept;

  void Update(std::span<const std::uint8_t> bytes);
  void Update(const void* data, std::size_t size);
  // The digest of everything fed since construction or the last Reset; the state starts over afterwards.
  std::string FinishHex();
  void Reset();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::string Md5Hex(std::span<const std::uint8_t> bytes);

// Reads the file in blocks, so the memory used does not grow with its size. Raises an Error when the file
// cannot be read.
std::string Md5FileHex(const std::filesystem::path& file);

// Two lower-case hexadecimal digits per byte.
std::string HexText(std::span<const std::uint8_t> bytes);

}  // namespace ormo::engine
