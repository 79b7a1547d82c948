// How the device reaches the network: through a local area network when any interface but loopback is up,
// else not at all. Tests may put another answer in place. Any thread.
#pragma once

#include <optional>

namespace ormo::engine {

enum class NetworkReachability {
  NotReachable = 0,
  CarrierData = 1,
  LocalNetwork = 2,
};

NetworkReachability DeviceReachability();
// Replaces the device's answer; nullopt goes back to asking the machine.
void SetDeviceReachability(std::optional<NetworkReachability> reachability);

}  // namespace ormo::engine
