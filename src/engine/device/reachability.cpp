/*
 * Reports an override when one is set, and otherwise scans the network interfaces anew on each
 * call. The scan sends no traffic: one IPv4 or IPv6 interface that is up, running and not loopback
 * counts as LocalNetwork. Override and "none set" share a single atomic int, so no lock is needed.
 */
#include "engine/device/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

#include "engine/base/global.h"

namespace ormo::engine {
namespace {

// Must differ from every NetworkReachability value, or that value could not be set as an override.
constexpr int kAskMachine = -1;

struct State {
  std::atomic<int> answer = kAskMachine;
};
Global<State> state;

NetworkReachability AskMachine() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool reachable = false;
  // A match ends the loop through its condition, so the list is still freed below.
  for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    const unsigned flags = entry->ifa_flags;
    reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return reachable ? NetworkReachability::LocalNetwork : NetworkReachability::NotReachable;
}

}  // namespace

NetworkReachability DeviceReachability() {
  const int set = state->answer.load();
  return set == kAskMachine ? AskMachine() : static_cast<NetworkReachability>(set);
}

void SetDeviceReachability(std::optional<NetworkReachability> reachability) {
  state->answer = reachability ? static_cast<int>(*reachability) : kAskMachine;
}

}  // namespace ormo::engine
