/*
 * Answers both queries from a replacement in the shared state when one is set, and otherwise asks
 * the system afresh. Nothing is cached, so a network change shows at the next call. The mutex
 * guards just the replacements and is released before the system calls, so a slow answer holds up
 * no other caller.
 */
#include "engine/device/interface_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::vector<InterfaceAddress>> addresses;
  std::optional<bool> ipv6;
};
Global<State> state;

std::vector<InterfaceAddress> AskMachine() {
  std::vector<InterfaceAddress> found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // An interface can be listed with a null ifa_addr, which must not be read for its family.
    if (!entry->ifa_addr) continue;
    char text[INET6_ADDRSTRLEN] = {};
    if (entry->ifa_addr->sa_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found.push_back({AddressFamily::IPv4, text});
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      // The scope id is not formatted, so a link-local address comes out as "fe80::1" without an
      // interface suffix.
      const auto* in = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
      if (inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text))
        found.push_back({AddressFamily::IPv6, text});
    }
  }
  freeifaddrs(list);
  return found;
}

bool MachineSupportsIPv6() {
  // Opening a datagram socket sends nothing: success shows kernel support, not a route.
  const int probe = socket(AF_INET6, SOCK_DGRAM, 0);
  if (probe < 0) return false;
  close(probe);
  return true;
}

}  // namespace

std::vector<InterfaceAddress> InterfaceAddresses() {
  {
    const std::lock_guard lock(state->mutex);
    if (state->addresses) return *state->addresses;
  }
  return AskMachine();
}

bool SupportsIPv6() {
  {
    const std::lock_guard lock(state->mutex);
    if (state->ipv6) return *state->ipv6;
  }
  return MachineSupportsIPv6();
}

void SetInterfaceAddresses(std::optional<std::vector<InterfaceAddress>> addresses) {
  const std::lock_guard lock(state->mutex);
  state->addresses = std::move(addresses);
}

void SetSupportsIPv6(std::optional<bool> supported) {
  const std::lock_guard lock(state->mutex);
  state->ipv6 = supported;
}

}  // namespace ormo::engine
