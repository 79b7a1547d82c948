#include "net/net_manager.h"

#include "core/config/config_manager.h"
#include "net/frame/frame_protocol.h"

namespace ormo::net {

void NetManager::Init() {
  frameCount = 0;
  const std::string& key = core::ConfigManager::GameConfigRecord().wireKey;
  if (!key.empty()) CProtocol::SetWireKey(key);
}

void NetManager::NewUpdate() {
  if (netEngineInit) return;
  if (++frameCount < kPumpEvery) return;
  frameCount = 0;
  if (pump) pump();  // errors reach the app driver, which ends this frame's manager pass
}

}  // namespace ormo::net
