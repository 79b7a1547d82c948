// Unwrapping a scrambled file makes one allocation and one pass over the payload: it costs a small multiple
// of copying the payload into a new array (the new array is zeroed before the pass fills it). Hashing a file
// reads it in blocks: memory does not grow with the file, and a byte costs the same in a 4 MiB and a 32 MiB
// file, and not much more than hashing bytes in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/allocation_counter.h"
#include "bench/ratios.h"
#include "engine/crypto/md5.h"
#include "resources/files/file_util.h"
#include "resources/files/qv_encrypt_decrypt_tool.h"

namespace ormo::bench {
namespace {

namespace fs = std::filesystem;
using resources::Bytes;
using Tool = resources::QvEncryptDecryptTool;

constexpr std::size_t kPayload = 1 << 20;
constexpr std::size_t kMiB = 1 << 20;

Bytes Payload(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
  return bytes;
}

void Unwrap(benchmark::State& state) {
  const Bytes wrapped = Tool::Encrypt(Payload(kPayload), 0x11, Tool::Key);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    Bytes input = wrapped;  // the wrapper takes its input over; the baseline makes the same copy
    const std::uint64_t before = AllocationCounter::Count();
    Bytes plain = Tool::Decrypt(std::move(input), Tool::Key);
    allocations += AllocationCounter::Count() - before;
    benchmark::DoNotOptimize(plain.data());
  }
  state.counters["allocations/unwrap"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(Unwrap);

void CopyPayload(benchmark::State& state) {
  const Bytes wrapped = Tool::Encrypt(Payload(kPayload), 0x11, Tool::Key);
  for (auto _ : state) {
    Bytes input = wrapped;
    Bytes copy(input.begin() + Tool::kPayloadOffset, input.end() - Tool::kTrailingFiller);
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(CopyPayload);

fs::path HashFile(std::size_t mebibytes) {
  const fs::path file = fs::temp_directory_path() / ("ormo-bench-hash-" + std::to_string(mebibytes));
  if (!fs::exists(file) || fs::file_size(file) != mebibytes * kMiB) {
    const Bytes block = Payload(kMiB);
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < mebibytes; ++i) out.write(reinterpret_cast<const char*>(block.data()), kMiB);
  }
  return file;
}

// Hashes 32 MiB per iteration, in files of the given size.
void HashFiles(benchmark::State& state) {
  const auto mebibytes = static_cast<std::size_t>(state.range(0));
  const fs::path file = HashFile(mebibytes);
  const std::size_t files = 32 / mebibytes;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < files; ++i) {
      const std::uint64_t before = AllocationCounter::Count();
      benchmark::DoNotOptimize(resources::FileUtil::MD5File(file.string()));
      allocations += AllocationCounter::Count() - before;
    }
  }
  state.counters["allocations/file"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() * files);
}
BENCHMARK(HashFiles)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

void HashMemory(benchmark::State& state) {
  const Bytes bytes = Payload(32 * kMiB);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Md5Hex(bytes));
}
BENCHMARK(HashMemory)->Unit(benchmark::kMillisecond);

const bool kUnwrap = AddRatio({"unwrap against copying the payload once", "Unwrap", "CopyPayload", 3.0});
const bool kHashSize =
    AddRatio({"file hash per byte, 32 MiB files against 4 MiB files", "HashFiles/32", "HashFiles/4", 1.2});
const bool kHashFile =
    AddRatio({"file hash against hashing the bytes in memory", "HashFiles/4", "HashMemory", 1.3});

}  // namespace
}  // namespace ormo::bench
