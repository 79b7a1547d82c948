#include "net/ping/host_ping.h"

#include "engine/device/ping_probe.h"
#include "engine/device/reachability.h"
#include "engine/object/object.h"
#include "engine/scene/scene_object.h"

namespace ormo::net {
namespace {

constexpr double kLookEvery = 0.1;  // seconds of game time between two looks at the probe
constexpr int kLooksPerSecond = 10;

}  // namespace

void HostPing::CreatePing(std::string ip, PingCallback callback, int timeout) {
  if (ip.empty() || !callback) return;
  engine::SceneObject* object = engine::SceneObject::Create("HostPing");
  engine::SurviveSceneLoads(object);
  HostPing* ping = object->AddComponent<HostPing>();
  ping->Ping(std::move(ip), std::move(callback), timeout);
}

void HostPing::Ping(std::string address, PingCallback handler, int seconds) {
  ip = std::move(address);
  callback = std::move(handler);
  timeout = seconds;
}

void HostPing::Start() {
  if (engine::DeviceReachability() != engine::NetworkReachability::NotReachable) {
    StartRoutine(PingRoutine(this));
    return;
  }
  if (callback) {
    callback(-1);
    engine::Destroy(&sceneObject());
  }
}

void HostPing::OnDestroy() {
  ip.clear();
  callback = nullptr;
  timeout = 1;
}

// The routine dies with its component, so `self` is valid whenever it runs.
engine::Routine HostPing::PingRoutine(HostPing* self) {
  const std::unique_ptr<engine::PingProbe> probe = engine::PingProbe::Create(self->ip);
  int addTime = 0;
  const int requestCount = self->timeout * kLooksPerSecond;
  while (!probe->isDone()) {
    co_await engine::Seconds(kLookEvery);
    if (addTime > requestCount) {
      if (self->callback) self->callback(probe->time());
      engine::Destroy(&self->sceneObject());
      co_return;
    }
    ++addTime;
  }
  if (self->callback) self->callback(probe->time());
  engine::Destroy(&self->sceneObject());
  co_await engine::NextFrame();
}

}  // namespace ormo::net
