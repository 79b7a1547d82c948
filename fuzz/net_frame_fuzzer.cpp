// Feeds bytes a server might send through the frame and batch parsers, plain and encrypted, in pieces.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>

#include "net/frame/frame_protocol.h"
#include "net/frame/group_protocol.h"

namespace {

struct Count : ormo::net::IBusinessHandler {
  size_t bytes = 0;
  bool handlePacket(std::span<const uint8_t> packet, ormo::net::IBusinessHandler*) override {
    bytes += packet.size();
    return packet.empty() || packet[0] != 0xEE;  // lets a packet say "cannot handle"
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ormo::net;
  if (size < 2) return 0;
  auto frames = std::make_shared<CProtocol>();
  CGroupProtocol group(frames);
  group.setIsEncry(data[0] & 1);
  const size_t piece = data[1] % 64 + 1;
  Count handler;
  for (size_t at = 2; at < size; at += piece) {
    group.receiveData({data + at, std::min(piece, size - at)});
    try {
      group.handleData(&handler, nullptr, nullptr);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
