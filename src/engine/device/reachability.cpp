#include "engine/device/reachability.h"

#include <atomic>

namespace ormo::engine {
namespace {

constexpr int kDevice = -1;
std::atomic<int> answer = kDevice;

}  // namespace

NetworkReachability InternetReachability() {
  const int set = answer.load();
  return set == kDevice ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability(set);
}

void SetInternetReachability(std::optional<NetworkReachability> reachability) {
  answer = reachability ? int(*reachability) : kDevice;
}

}  // namespace ormo::engine
