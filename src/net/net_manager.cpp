#include "net/net_manager.h"

namespace ormo::net {

void NetManager::NewUpdate() {
  if (netEngineInit) return;
  if (++frameCount < kPumpEvery) return;
  frameCount = 0;
  if (pump) pump();  // errors reach the app driver, which ends this frame's manager pass
}

}  // namespace ormo::net
