/*
 * Sends one ICMP echo from the probe's constructor and looks for the reply without blocking
 * whenever isDone is called. Every failure to set up or send leaves socket_ at -1, which isDone
 * reports as no reply. Time moves on from -1 only inside isDone, so a caller has to keep polling
 * it.
 */
#include "engine/device/ping_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>

namespace ormo::engine {
namespace {

std::mutex factoryLock;
PingProbe::Factory factory;

// Ones' complement sum of big-endian 16-bit words, with carries folded back in. The echo below
// sums to 0x1C3B2, folds to 0xC3B3 and gives 0x3C4C. Its checksum bytes must still be zero here.
uint16_t Checksum(const uint8_t* bytes, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < size; i += 2) sum += uint32_t(bytes[i] << 8 | bytes[i + 1]);
  if (size % 2) sum += uint32_t(bytes[size - 1] << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return uint16_t(~sum);
}

class IcmpProbe : public PingProbe {
 public:
  explicit IcmpProbe(const std::string& address) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return;
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (socket_ < 0) return;
    uint8_t echo[16] = {ICMP_ECHO, 0, 0, 0, 0, 0, 0, 1, 'o', 'r', 'm', 'o', 'p', 'i', 'n', 'g'};
    const uint16_t sum = Checksum(echo, sizeof echo);
    echo[2] = uint8_t(sum >> 8);
    echo[3] = uint8_t(sum);
    sent_ = std::chrono::steady_clock::now();
    if (::sendto(socket_, echo, sizeof echo, 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0) {
      ::close(socket_);
      socket_ = -1;
    }
  }
  ~IcmpProbe() override {
    if (socket_ >= 0) ::close(socket_);
  }

  bool isDone() override {
    if (time_ >= 0 || socket_ < 0) return time_ >= 0;
    uint8_t reply[256];
    for (;;) {
      const ssize_t got = ::recv(socket_, reply, sizeof reply, 0);
      // The socket is non-blocking, so an empty queue gives -1 and ends the poll; messages of
      // other types are dropped by the loop.
      if (got <= 0) return false;
      if (reply[0] == ICMP_ECHOREPLY) {
        const auto elapsed = std::chrono::steady_clock::now() - sent_;
        time_ = int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        return true;
      }
    }
  }
  int time() const override { return time_; }

 private:
  int socket_ = -1;
  int time_ = -1;
  std::chrono::steady_clock::time_point sent_;
};

}  // namespace

std::unique_ptr<PingProbe> PingProbe::Create(const std::string& address) {
  Factory made;
  {
    const std::lock_guard lock(factoryLock);
    // Copied so that the factory runs outside the lock and may itself call Create or SetFactory
    // without deadlock.
    made = factory;
  }
  if (made) return made(address);
  return std::make_unique<IcmpProbe>(address);
}

void PingProbe::SetFactory(Factory replacement) {
  const std::lock_guard lock(factoryLock);
  factory = std::move(replacement);
}

}  // namespace ormo::engine
