// Frame parsing stays linear: the cost per frame is the same for 100 frames in one read as for 10,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "net/frame/frame_protocol.h"
#include "net/frame/group_protocol.h"

namespace ormo::net {
namespace {

struct Sink : IBusinessHandler {
  size_t packets = 0;
  bool handlePacket(std::span<const uint8_t>, IBusinessHandler*) override {
    ++packets;
    return true;
  }
};

// `count` plain frames, each a batch of one 11-byte reply packet.
std::vector<uint8_t> Frames(size_t count) {
  const std::vector<uint8_t> frame = {0x10, 12, 0, 0, 0, 11, 0, 1, 7, 0, 0, 0, 0, 5, 0, 0, 0};
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

// Seconds spent parsing the bytes `rounds` times, each time received as one read (the copy of the read
// into the receive queue is not counted).
double Parse(CGroupProtocol& protocol, Sink& sink, const std::vector<uint8_t>& bytes, int rounds) {
  double seconds = 0;
  for (int i = 0; i < rounds; ++i) {
    protocol.receiveData(bytes);
    const auto start = std::chrono::steady_clock::now();
    protocol.handleData(&sink, nullptr, nullptr);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return seconds;
}

void BM_NetFramesPerReadLinear(benchmark::State& state) {
  CGroupProtocol protocol(std::make_shared<CProtocol>());
  Sink sink;
  const std::vector<uint8_t> few = Frames(100);
  const std::vector<uint8_t> many = Frames(10000);
  Parse(protocol, sink, many, 2);  // warm: buffers at their size
  double fewSeconds = 0;
  double manySeconds = 0;
  for (auto _ : state) {
    fewSeconds += Parse(protocol, sink, few, 100);  // 10,000 frames in reads of 100
    manySeconds += Parse(protocol, sink, many, 1);  // 10,000 frames in one read
  }
  benchmark::DoNotOptimize(sink.packets);
  const double frames = 10000.0 * double(state.iterations());
  state.counters["ns_per_frame_100"] = fewSeconds / frames * 1e9;
  state.counters["ns_per_frame_10000"] = manySeconds / frames * 1e9;
  // cost per frame of the large read over the small: the same cost is 1
  state.counters["ratio_10000_to_100"] = manySeconds / fewSeconds;
  state.counters["target"] = 1.0;
}
BENCHMARK(BM_NetFramesPerReadLinear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ormo::net
