// Measures the round-trip time to one address for the scripts. CreatePing puts a HostPing on a scene
// object of its own that survives scene loads; the component pings every 0.1 s of game time for up to
// timeout x 10 + 2 looks, calls back once with the time in milliseconds (-1 without a reply, or at once
// without a network) and destroys its object. Main thread.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace ormo::net {

class HostPing : public engine::Component {
 public:
  using PingCallback = engine::Callback<void(int)>;

  // Nothing for an empty address or a missing callback.
  static void CreatePing(std::string ip, PingCallback callback, int timeout = 1);
  // Sets the three fields; starts nothing.
  void Ping(std::string address, PingCallback handler, int seconds);

  void Start() override;
  void OnDestroy() override;

  std::string ip;
  PingCallback callback;
  int timeout = 1;  // seconds

  static void Describe(auto& type) {
    type.Named("HostPing");
    type.Base(engine::of<engine::Component>);
    type.Static(
        "CreatePing", &HostPing::CreatePing,
        engine::Says(
            "ip, callback, timeout",
            "pings ip and calls callback(milliseconds), or -1 when unreachable or after timeout seconds"));
    type.Method(
        "Ping", &HostPing::Ping,
        engine::Says("ip, callback, timeout", "sets the address, handler and time-out; starts nothing"));
  }

 private:
  static engine::Routine PingRoutine(HostPing* self);
};

}  // namespace ormo::net
