// Encrypted framing of 64 KiB bodies against the library's raw triple-DES over the same bytes.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <memory>
#include <vector>

#include "net/frame/frame_protocol.h"

namespace ormo::net {
namespace {

constexpr size_t kBody = 64 * 1024;

// Counts the framed bytes and drops them, so that no socket cost enters the timing.
struct Discard : IIOHandler {
  size_t bytes = 0;
  int sendData(std::span<const uint8_t> frame) override {
    bytes += frame.size();
    return 0;
  }
};

void BM_NetEncryptedFraming64KiB(benchmark::State& state) {
  const std::vector<uint8_t> body(kBody, 0x5A);
  // Triple DES takes three 8-byte keys, so the cipher reads 24 bytes; the digits may not be longer
  // than that.
  std::vector<uint8_t> key(24, 0);
  const std::string_view digits = CProtocol::kDefaultWireKey;
  std::copy(digits.begin(), digits.end(), key.begin());

  CProtocol framing;
  framing.setIsEncry(true);
  Discard wire;
  framing.sendDataEncrypt(body, &wire);  // warm: key schedule, filler, buffers

  EVP_CIPHER_CTX* raw = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(raw, EVP_des_ede3_ecb(), nullptr, key.data(), nullptr);
  // Padding adds at most one 8-byte block, here 65,536 bytes in and 65,544 out, so 16 spare bytes
  // are enough.
  std::vector<uint8_t> out(kBody + 16);

  double framingSeconds = 0;
  double rawSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    framing.sendDataEncrypt(body, &wire);
    framingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    start = std::chrono::steady_clock::now();
    int written = 0;
    int last = 0;
    // With cipher and key null, the context starts a new message under the key it already has,
    // which keeps key setup out of the raw time.
    EVP_EncryptInit_ex(raw, nullptr, nullptr, nullptr, nullptr);
    EVP_EncryptUpdate(raw, out.data(), &written, body.data(), int(body.size()));
    EVP_EncryptFinal_ex(raw, out.data() + written, &last);
    rawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(raw);
  const double mib = double(kBody) * double(state.iterations()) / (1 << 20);
  state.counters["framing_MiB_per_s"] = mib / framingSeconds;
  state.counters["raw_3des_MiB_per_s"] = mib / rawSeconds;
  // Both sides handle the same bytes, so the inverse ratio of times is the ratio of speeds: 0.9 s
  // raw against 1 s framed gives 0.9.
  state.counters["ratio_to_raw"] = rawSeconds / framingSeconds;
  state.counters["target_at_least"] = 0.9;
}
BENCHMARK(BM_NetEncryptedFraming64KiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ormo::net
