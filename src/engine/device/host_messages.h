// Messages from the host to scene objects: the name of an object, a method of its components and one text
// (empty when the host gives none), which a method without parameters ignores. The host answers requests
// this way, later and from any thread; the engine delivers the messages on the main thread between frames,
// at the start of the input phase, never inside the request that caused them. A message for an object that
// is not there, or a method that no component of it has, goes nowhere.
//
// Send may be called from any thread; the rest belongs to the main thread.
#pragma once

#include <cstddef>
#include <string>

namespace ormo::engine {

class HostMessages {
 public:
  static constexpr const char* kAppObject = "App";

  static void Send(std::string object, std::string method, std::string text = {});
  // Makes the frame deliver them. Idempotent.
  static void Join();
  // Delivers what was queued before the call; messages sent meanwhile wait for the next frame.
  static void Deliver();
  static size_t pending();
};

}  // namespace ormo::engine
