// How the device reaches the network. Desktop and headless runs read as a local area network; tests may
// put another answer in place. Any thread.
#pragma once

#include <optional>

namespace ormo::engine {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

NetworkReachability InternetReachability();
// Replaces the device's answer; nothing restores it.
void SetInternetReachability(std::optional<NetworkReachability> reachability);

}  // namespace ormo::engine
